#pragma once
// The status record: the packaged copy says where the content server is and which versions this
// build has; the downloaded copy says which channel server to use, which version is published and
// whether the service is open.
//
// XML form: the document element ConfigXmlData (no namespace), one child element per field
// holding its value as text, in any order; a missing element leaves the field empty or 0, other
// elements are ignored. A text that is not such a document (not well-formed, another document
// element, an integer field that is not a 32-bit decimal) is refused as a whole.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "shell/XmlHelpers.h"

// Values of ServiceStatus. 4 is never published: the client sets it when the download failed.
enum class SERVICE_STATUS : std::int32_t {
    RUNNING = 0,
    INSPECTION = 1,
    NEED_UPDATE = 2,
    CHECK_MODE = 3,
    DOWNLOAD_FAILED = 4,
};

struct ConfigXmlData {
    std::string CdnUrl;
    std::string ChannelServer;
    std::string CheckServer;
    std::int32_t PacketVersion = 0;
    std::int32_t GameVersion = 0;
    std::int32_t ServiceStatus = 0;
    std::string ServiceCheckTime;

    // The record read from one document, or nullopt with the reason in `error` when given.
    static std::optional<ConfigXmlData> FromXml(std::string_view text, std::string* error = nullptr);
    // The document form, every field written.
    std::string ToXml() const;

    bool operator==(const ConfigXmlData&) const = default;
};
DORVANI_XML_RECORD(ConfigXmlData, CdnUrl, ChannelServer, CheckServer, PacketVersion, GameVersion,
                   ServiceStatus, ServiceCheckTime)
