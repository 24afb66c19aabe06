#pragma once
// A list that writes and reads itself as XML: each element as <item> holding the element's own
// document (<item><string>a</string></item>, <item><Record>...</Record></item>).
#include <string>
#include <vector>

#include "shell/XmlHelpers.h"

template <XmlValue T>
class SerializableList : public std::vector<T> {
public:
    using std::vector<T>::vector;
    static constexpr std::string_view XmlName = "SerializableList";

    void WriteXml(pugi::xml_node node) const {
        for (const T& value : *this) {
            pugi::xml_node item = node.append_child("item");
            XmlCodec<T>::Write(item.append_child(std::string(XmlCodec<T>::Name).c_str()), value);
        }
    }

    // Replaces the content with the element's items; an empty element gives an empty list.
    bool ReadXml(pugi::xml_node node, std::string& error) {
        this->clear();
        for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
            if (child.type() != pugi::node_element) continue;
            if (std::string_view(child.name()) != "item") {
                error = std::string("<") + child.name() + "> where a list <item> was expected";
                return false;
            }
            if (!ReadItem(child, error)) return false;
        }
        return true;
    }

protected:
    // One element's own document inside `wrapper`.
    bool ReadItem(pugi::xml_node wrapper, std::string& error) {
        const pugi::xml_node element = XmlHelpers::FirstElement(wrapper);
        if (!element || std::string_view(element.name()) != XmlCodec<T>::Name) {
            error = "an <item> without a <" + std::string(XmlCodec<T>::Name) + ">";
            return false;
        }
        return ReadElement(element, error);
    }
    bool ReadElement(pugi::xml_node element, std::string& error) {
        T value{};
        if (!XmlCodec<T>::Read(element, value, error)) return false;
        this->push_back(std::move(value));
        return true;
    }
};
