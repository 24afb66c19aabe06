#include "shell/ConfigXmlData.h"

#include <charconv>
#include <sstream>

#include <pugixml.hpp>

namespace {

bool SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
    return false;
}

// Decimal, optionally signed, white space around it allowed; nothing else.
bool ParseInt32(std::string_view text, std::int32_t& out) {
    constexpr std::string_view space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string_view::npos) return false;
    text = text.substr(first, text.find_last_not_of(space) - first + 1);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    std::int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

}  // namespace

std::optional<ConfigXmlData> ConfigXmlData::FromXml(std::string_view text, std::string* error) {
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        SetError(error, std::string("not a well-formed document: ") + parsed.description() + " at offset " +
                            std::to_string(parsed.offset));
        return std::nullopt;
    }
    const pugi::xml_node root = doc.document_element();
    if (std::string_view(root.name()) != "ConfigXmlData") {
        SetError(error, std::string("document element is '") + root.name() + "', not 'ConfigXmlData'");
        return std::nullopt;
    }
    ConfigXmlData data;
    for (const pugi::xml_node child : root.children()) {
        if (child.type() != pugi::node_element) continue;
        const std::string_view name = child.name();
        const char* value = child.child_value();
        std::int32_t* number = nullptr;
        if (name == "CdnUrl") {
            data.CdnUrl = value;
        } else if (name == "ChannelServer") {
            data.ChannelServer = value;
        } else if (name == "CheckServer") {
            data.CheckServer = value;
        } else if (name == "ServiceCheckTime") {
            data.ServiceCheckTime = value;
        } else if (name == "PacketVersion") {
            number = &data.PacketVersion;
        } else if (name == "GameVersion") {
            number = &data.GameVersion;
        } else if (name == "ServiceStatus") {
            number = &data.ServiceStatus;
        }
        if (number && !ParseInt32(value, *number)) {
            SetError(error, std::string(name) + " is not a 32-bit integer: '" + value + "'");
            return std::nullopt;
        }
    }
    return data;
}

std::string ConfigXmlData::ToXml() const {
    pugi::xml_document doc;
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child("ConfigXmlData");
    root.append_child("CdnUrl").text().set(CdnUrl.c_str());
    root.append_child("ChannelServer").text().set(ChannelServer.c_str());
    root.append_child("CheckServer").text().set(CheckServer.c_str());
    root.append_child("PacketVersion").text().set(PacketVersion);
    root.append_child("GameVersion").text().set(GameVersion);
    root.append_child("ServiceStatus").text().set(ServiceStatus);
    root.append_child("ServiceCheckTime").text().set(ServiceCheckTime.c_str());
    std::ostringstream out;
    doc.save(out, "  ");
    return std::move(out).str();
}
