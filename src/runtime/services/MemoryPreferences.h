#pragma once
// The in-memory preference store for tests and headless runs. Values are kept as text, like the
// stores on disk, so an integer written with SetInt reads back through GetString as its digits.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "runtime/IPreferences.h"

namespace rt {

class MemoryPreferences : public IPreferences {
public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    bool SetInt(std::string_view key, int value) override;
    bool DeleteKey(std::string_view key) override;

    // For tests: everything stored, and how many writes (sets and deletes) were made.
    const std::map<std::string, std::string, std::less<>>& Values() const { return m_values; }
    std::size_t WriteCount() const { return m_writeCount; }
    void Clear() { m_values.clear(); }

private:
    std::map<std::string, std::string, std::less<>> m_values;
    std::size_t m_writeCount = 0;
};

}  // namespace rt
