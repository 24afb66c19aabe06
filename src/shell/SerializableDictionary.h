/*
 * Reading and writing both go through XmlCodec, which supplies the element name of a key or value
 * type and converts its content. WriteXml appends to the node the caller hands over, and ReadXml
 * takes the same shape back, passing each half of a pair through ReadPart. A failure comes back as
 * false, with the reason in error.
 */
#pragma once
// A hash map that writes and reads itself as XML: each pair as
// <item><key><K>...</K></key><value><V>...</V></value></item>, in the map's order. A key that
// stands twice is an error when reading.
#include <string>
#include <unordered_map>

#include "shell/XmlHelpers.h"

template <XmlValue K, XmlValue V>
class SerializableDictionary : public std::unordered_map<K, V> {
public:
    using std::unordered_map<K, V>::unordered_map;
    // The document element when the dictionary is a document of its own.
    static constexpr std::string_view XmlName = "SerializableDictionary";

    void WriteXml(pugi::xml_node node) const {
        for (const auto& [key, value] : *this) {
            pugi::xml_node item = node.append_child("item");
            XmlCodec<K>::Write(item.append_child("key").append_child(std::string(XmlCodec<K>::Name).c_str()),
                               key);
            XmlCodec<V>::Write(
                item.append_child("value").append_child(std::string(XmlCodec<V>::Name).c_str()), value);
        }
    }

    // Replaces the content rather than merging into it. After a false return the pairs read before
    // the failing item are still in the map.
    bool ReadXml(pugi::xml_node node, std::string& error) {
        this->clear();
        for (pugi::xml_node item = node.first_child(); item; item = item.next_sibling()) {
            if (item.type() != pugi::node_element) continue;
            if (std::string_view(item.name()) != "item") {
                error = std::string("<") + item.name() + "> where a dictionary <item> was expected";
                return false;
            }
            K key{};
            V value{};
            // The parts are looked up by name, so their order inside the item does not matter.
            if (!ReadPart(item.child("key"), "key", key, error)) return false;
            if (!ReadPart(item.child("value"), "value", value, error)) return false;
            // emplace keeps the pair already there, and its false result is what reveals the
            // second key.
            if (!this->emplace(std::move(key), std::move(value)).second) {
                error = "a dictionary key stands twice";
                return false;
            }
        }
        return true;
    }

private:
    template <typename T>
    static bool ReadPart(pugi::xml_node part, const char* what, T& out, std::string& error) {
        // A missing part becomes a null node, so it fails the same test as a wrong element name.
        const pugi::xml_node element = part ? XmlHelpers::FirstElement(part) : pugi::xml_node();
        if (!element || std::string_view(element.name()) != XmlCodec<T>::Name) {
            error = std::string("a dictionary <item> without a <") + what + "><" +
                    std::string(XmlCodec<T>::Name) + ">";
            return false;
        }
        return XmlCodec<T>::Read(element, out, error);
    }
};
