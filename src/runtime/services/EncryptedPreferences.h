#pragma once
// The encrypted preference store (ids, login type, options). Rows are kept in a SQLite file like
// the plain store, but no key or value text is in it: a row's key is a keyed hash of the key
// text, its value the text sealed with a secret box (random nonce; the row key is sealed with it
// so that a value copied to another row does not open). The 32-byte secret lives in its own file,
// mode 0600, created once. When the secret is missing or damaged while a store exists, the store
// is moved aside (logged) and a fresh one started; a secret that cannot be read leaves both files
// untouched. A row whose value does not open is set aside alone, its row key logged.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/IPreferences.h"

namespace rt {

class SqliteStore;

class EncryptedPreferences : public IPreferences {
public:
    EncryptedPreferences(std::filesystem::path storeFile, std::filesystem::path keyFile);
    ~EncryptedPreferences() override;

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    bool SetString(std::string_view key, std::string_view value) override;
    int GetInt(std::string_view key, int defaultValue = 0) const override;
    bool SetInt(std::string_view key, int value) override;
    bool DeleteKey(std::string_view key) override;

    const SqliteStore& Store() const { return *m_store; }

private:
    using Secret = std::array<std::uint8_t, 32>;
    // The secret from the key file, made when missing; nullopt when none could be kept on disk.
    std::optional<Secret> LoadOrCreateSecret(bool& storeMustGo);
    std::string RowKey(std::string_view key) const;
    std::string Seal(const std::string& rowKey, std::string_view value) const;
    std::optional<std::string> Open(const std::string& rowKey, std::string_view sealed) const;
    std::optional<std::string> Read(std::string_view key) const;
    bool KeptOnDisk() const;  // false, logged, while no key on disk backs the store
    void SetAsideRowsThatDoNotOpen();
    void SetAside(const std::string& rowKey) const;

    std::filesystem::path m_storeFile;
    std::filesystem::path m_keyFile;
    Secret m_hashKey{};
    Secret m_boxKey{};
    std::unique_ptr<SqliteStore> m_store;
    bool m_keyOnDisk = false;
};

}  // namespace rt
