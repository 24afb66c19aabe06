/*
 * Keeps sections and their key-value pairs in the order they were first set, each list paired with
 * an index from name to position. List and index must change together. INIFile finds the section
 * and leaves the key to Section; a missing section or key reads as nullopt.
 */
#include "base/INIFile.h"

std::optional<std::string> INIFile::Section::Get(std::string_view key) const {
    if (auto it = m_index.find(std::string(key)); it != m_index.end()) return m_keyValues[it->second].second;
    return std::nullopt;
}

void INIFile::Section::Set(std::string_view key, std::string value) {
    std::string name(key);
    if (auto it = m_index.find(name); it != m_index.end()) {
        // Replaces the value in place, so the key keeps its position in the order.
        m_keyValues[it->second].second = std::move(value);
        return;
    }
    // The size before the append is the new pair's position. This line must come first, because
    // the next one moves `name` away.
    m_index.emplace(name, m_keyValues.size());
    m_keyValues.emplace_back(std::move(name), std::move(value));
}

void INIFile::Section::Clear() {
    m_keyValues.clear();
    m_index.clear();
}

std::optional<std::string> INIFile::GetValue(std::string_view section, std::string_view key) const {
    if (const Section* s = GetSection(section)) return s->Get(key);
    return std::nullopt;
}

void INIFile::SetValue(std::string_view section, std::string_view key, std::string value) {
    std::string name(section);
    auto it = m_index.find(name);
    if (it == m_index.end()) {
        it = m_index.emplace(name, m_iniSections.size()).first;
        m_iniSections.emplace_back(std::move(name), Section{});
    }
    // An entry exists by now, found or just added, so setting a value in an unknown section
    // creates that section.
    m_iniSections[it->second].second.Set(key, std::move(value));
}

std::optional<std::vector<std::string>> INIFile::GetSectionNames() const {
    if (m_iniSections.empty()) return std::nullopt;
    std::vector<std::string> names;
    names.reserve(m_iniSections.size());
    for (const auto& [name, section] : m_iniSections) names.push_back(name);
    return names;
}

// The pointer aims into m_iniSections, so do not keep it across Dispose or a call that adds a
// section.
const INIFile::Section* INIFile::GetSection(std::string_view section) const {
    if (auto it = m_index.find(std::string(section)); it != m_index.end())
        return &m_iniSections[it->second].second;
    return nullptr;
}

void INIFile::Dispose() {
    if (m_isDisposed) return;
    for (auto& [name, section] : m_iniSections) section.Clear();
    m_iniSections.clear();
    m_index.clear();
    m_isDisposed = true;
}
