#pragma once
// A list written like SerializableList (each element wrapped in <item>) that reads a plain
// sequence of the elements' own documents (<Record>...</Record><Record>...</Record>). It also
// reads the wrapped form, so what it writes reads back.
#include <string>

#include "shell/SerializableList.h"

template <XmlValue T>
class SerializableItemList : public SerializableList<T> {
public:
    using SerializableList<T>::SerializableList;
    static constexpr std::string_view XmlName = "SerializableItemList";

    bool ReadXml(pugi::xml_node node, std::string& error) {
        this->clear();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            const std::string_view name = child.name();
            if (name == XmlCodec<T>::Name) {
                if (!this->ReadElement(child, error)) return false;
            } else if (name == "item") {
                if (!this->ReadItem(child, error)) return false;
            } else {
                error = "<" + std::string(name) + "> where a <" + std::string(XmlCodec<T>::Name) +
                        "> was expected";
                return false;
            }
        }
        return true;
    }
};
