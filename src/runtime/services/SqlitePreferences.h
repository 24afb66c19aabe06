#pragma once
// The plain preference store (saved games): texts under text keys in one SQLite file. Each write
// is committed before it returns; a damaged file is moved aside and a fresh store started.
#include <filesystem>
#include <string>
#include <string_view>

#include "runtime/IPreferences.h"
#include "runtime/services/SqliteStore.h"

namespace rt {

class SqlitePreferences : public IPreferences {
public:
    explicit SqlitePreferences(std::filesystem::path file);

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    bool SetInt(std::string_view key, int value) override;
    bool DeleteKey(std::string_view key) override;

    const SqliteStore& Store() const { return m_store; }

private:
    mutable SqliteStore m_store;  // reads step prepared statements
};

}  // namespace rt
