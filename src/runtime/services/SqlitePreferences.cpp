/*
 * Maps the preference interface onto a SqliteStore with text columns. Integers are stored as
 * decimal text, so they share one key space with strings, and the store's answer to a write is
 * passed on unchanged.
 */
#include "runtime/services/SqlitePreferences.h"

#include "runtime/services/PreferenceValue.h"

namespace rt {

SqlitePreferences::SqlitePreferences(std::filesystem::path file)
    : m_store(std::move(file), SqliteStore::Column::Text) {}

bool SqlitePreferences::HasKey(std::string_view key) const {
    return m_store.Contains(key);
}

std::string SqlitePreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return m_store.Get(key).value_or(std::string(defaultValue));
}

bool SqlitePreferences::SetString(std::string_view key, std::string_view value) {
    return m_store.Put(key, value);
}

int SqlitePreferences::GetInt(std::string_view key, int defaultValue) const {
    auto text = m_store.Get(key);
    if (!text) return defaultValue;
    // A stored text such as "12a" also gives the default; the row stays as it is.
    return PreferenceValue::ToInt(*text).value_or(defaultValue);
}

bool SqlitePreferences::SetInt(std::string_view key, int value) {
    return m_store.Put(key, PreferenceValue::FromInt(value));
}

bool SqlitePreferences::DeleteKey(std::string_view key) {
    return m_store.Delete(key);
}

}  // namespace rt
