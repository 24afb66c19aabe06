/*
 * Keeps values as text in one map, with the integer calls converting on the way in and out. SetInt
 * goes through SetString, so it counts as one write.
 */
#include "runtime/services/MemoryPreferences.h"

#include "runtime/services/PreferenceValue.h"

namespace rt {

bool MemoryPreferences::HasKey(std::string_view key) const {
    return m_values.find(key) != m_values.end();
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = m_values.find(key);
    return it != m_values.end() ? it->second : std::string(defaultValue);
}

bool MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    ++m_writeCount;
    // The map's transparent comparison lets a string_view be looked up directly; a key string is
    // built only for a new entry.
    auto it = m_values.find(key);
    if (it != m_values.end()) {
        it->second = std::string(value);
    } else {
        m_values.emplace(std::string(key), std::string(value));
    }
    return true;
}

int MemoryPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto it = m_values.find(key);
    if (it == m_values.end()) return defaultValue;
    // Stored text that ToInt gives no number for yields the default, just as a missing key does.
    return PreferenceValue::ToInt(it->second).value_or(defaultValue);
}

bool MemoryPreferences::SetInt(std::string_view key, int value) {
    return SetString(key, PreferenceValue::FromInt(value));
}

bool MemoryPreferences::DeleteKey(std::string_view key) {
    ++m_writeCount;
    auto it = m_values.find(key);
    if (it != m_values.end()) m_values.erase(it);
    return true;
}

}  // namespace rt
