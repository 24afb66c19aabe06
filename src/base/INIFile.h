#pragma once
// Sectioned key/value settings: section name -> key -> value, sections and keys kept in the
// order they were first set. Names and keys compare exactly. Keys that stand before any section
// header belong to the section with the empty name.
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class INIFile {
public:
    class Section {
    public:
        std::optional<std::string> Get(std::string_view key) const;
        void Set(std::string_view key, std::string value);
        std::size_t Count() const { return m_keyValues.size(); }
        // Key/value pairs in the order the keys were first set.
        const std::vector<std::pair<std::string, std::string>>& keyValues() const { return m_keyValues; }
        void Clear();

    private:
        std::vector<std::pair<std::string, std::string>> m_keyValues;
        std::unordered_map<std::string, std::size_t> m_index;
    };

    int SectionCount() const { return static_cast<int>(m_iniSections.size()); }
    std::optional<std::string> GetValue(std::string_view section, std::string_view key) const;
    void SetValue(std::string_view section, std::string_view key, std::string value);
    // The section names in order, or nothing when there are no sections.
    std::optional<std::vector<std::string>> GetSectionNames() const;
    // The section's key/value pairs, or nullptr.
    const Section* GetSection(std::string_view section) const;
    // Sections and their names in order.
    const std::vector<std::pair<std::string, Section>>& Sections() const { return m_iniSections; }

    void Dispose();
    bool IsDisposed() const { return m_isDisposed; }

private:
    std::vector<std::pair<std::string, Section>> m_iniSections;
    std::unordered_map<std::string, std::size_t> m_index;
    bool m_isDisposed = false;
};
