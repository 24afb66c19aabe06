/*
 * Converts the status record to and from XML through XmlHelpers.
 */
#include "shell/ConfigXmlData.h"

std::optional<ConfigXmlData> ConfigXmlData::FromXml(std::string_view text, std::string* error) {
    ConfigXmlData data;
    // A refused text discards the partly filled record.
    if (!XmlHelpers::DeserializeObject(text, data, error)) return std::nullopt;
    return data;
}

std::string ConfigXmlData::ToXml() const {
    return XmlHelpers::SerializeToString(*this);
}
