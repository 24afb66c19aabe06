#include "runtime/services/EncryptedPreferences.h"

#include <cerrno>
#include <cstring>

#include <sodium.h>

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "runtime/services/DataDirectory.h"
#include "runtime/services/PreferenceValue.h"
#include "runtime/services/SqliteStore.h"

namespace rt {
namespace {

// The context is exactly 8 characters plus the closing NUL. Changing it or the subkey numbers
// below gives other keys, and rows already stored would no longer be found or open.
constexpr char KdfContext[crypto_kdf_CONTEXTBYTES + 1] = "DrvPrefs";
constexpr std::uint64_t HashSubkey = 1;
constexpr std::uint64_t BoxSubkey = 2;
constexpr std::size_t RowKeyBytes = crypto_generichash_BYTES;  // 32

// The key file's 32 bytes serve as the master key, and each derived key has the same size; a
// library with other sizes must fail to build here.
static_assert(crypto_kdf_KEYBYTES == 32 && crypto_secretbox_KEYBYTES == 32 &&
              crypto_generichash_KEYBYTES == 32);

const unsigned char* U8(const std::string& s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}
const unsigned char* U8(std::string_view s) {
    return reinterpret_cast<const unsigned char*>(s.data());
}

}  // namespace

EncryptedPreferences::EncryptedPreferences(std::filesystem::path storeFile, std::filesystem::path keyFile)
    : m_storeFile(std::move(storeFile)), m_keyFile(std::move(keyFile)) {
    auto log = base::Logger(base::Channels::RUNTIME);
    if (sodium_init() < 0) log->critical("libsodium could not start");
    std::error_code ec;
    bool storeMustGo = false;
    std::optional<Secret> secret = LoadOrCreateSecret(storeMustGo);
    // Moved and not deleted, so the old rows can still be opened if their key turns up again.
    if (storeMustGo && std::filesystem::exists(m_storeFile, ec)) {
        auto aside = SqliteStore::MoveAside(m_storeFile);
        log->error(
            "Preference store {} cannot be opened without its key; moved it to {} and started a new one",
            m_storeFile.string(), aside.empty() ? std::string("(could not move)") : aside.string());
    }
    Secret master{};
    if (secret) {
        master = *secret;
        sodium_memzero(secret->data(), secret->size());
    } else {
        // No key on disk: values sealed now could never be opened again, so keep them in memory.
        randombytes_buf(master.data(), master.size());
    }
    // Separate subkeys keep row names and sealed values from sharing a key. The master is not
    // needed after this and is wiped.
    crypto_kdf_derive_from_key(m_hashKey.data(), m_hashKey.size(), HashSubkey, KdfContext, master.data());
    crypto_kdf_derive_from_key(m_boxKey.data(), m_boxKey.size(), BoxSubkey, KdfContext, master.data());
    sodium_memzero(master.data(), master.size());

    // Wiping the secret's bytes above did not empty the optional, so has_value still tells whether
    // a key came from disk.
    m_keyOnDisk = secret.has_value();
    m_store = std::make_unique<SqliteStore>(secret ? m_storeFile : std::filesystem::path(":memory:"),
                                            SqliteStore::Column::Blob);
    SetAsideRowsThatDoNotOpen();
}

EncryptedPreferences::~EncryptedPreferences() {
    sodium_memzero(m_hashKey.data(), m_hashKey.size());
    sodium_memzero(m_boxKey.data(), m_boxKey.size());
}

std::optional<EncryptedPreferences::Secret> EncryptedPreferences::LoadOrCreateSecret(bool& storeMustGo) {
    auto log = base::Logger(base::Channels::RUNTIME);
    std::error_code ec;
    base::AtomicFile::RemoveStaleTemporaries(m_keyFile);
    for (int attempt = 0; attempt < 2; ++attempt) {
        base::AtomicFile::ReadFailure why{};
        auto bytes = base::AtomicFile::Read(m_keyFile, 1024, &why);
        if (why == base::AtomicFile::ReadFailure::Unreadable) {
            // Not proof of damage (a root-owned file after a run with sudo, say): keep key and store.
            log->error(
                "Key file {} cannot be read ({}); the stored preferences are left untouched and "
                "changes are kept in memory for this run",
                m_keyFile.string(), std::strerror(errno));
            return std::nullopt;
        }
        if (why != base::AtomicFile::ReadFailure::Missing) {
            if (bytes && bytes->size() == 32) {
                if (OthersMayRead(m_keyFile)) {
                    log->warn("Key file {} could be read by others; making it private", m_keyFile.string());
                    MakeFilePrivate(m_keyFile);
                }
                Secret secret;
                std::memcpy(secret.data(), bytes->data(), 32);
                sodium_memzero(bytes->data(), bytes->size());
                return secret;
            }
            if (bytes) sodium_memzero(bytes->data(), bytes->size());
            log->error("Key file {} is damaged", m_keyFile.string());
            auto aside = SqliteStore::MoveAside(m_keyFile);
            if (aside.empty()) return std::nullopt;
            log->error("Moved the damaged key file to {}", aside.string());
            storeMustGo = true;
        } else if (std::filesystem::exists(m_storeFile, ec)) {
            log->error("Key file {} is missing but its store {} exists", m_keyFile.string(),
                       m_storeFile.string());
            storeMustGo = true;
        }
        Secret secret;
        crypto_kdf_keygen(secret.data());
        auto result = base::AtomicFile::Create(m_keyFile, secret, 0600);
        if (result == base::AtomicFile::CreateResult::Created) return secret;
        sodium_memzero(secret.data(), secret.size());
        if (result == base::AtomicFile::CreateResult::Failed) {
            log->error("Cannot create key file {}; encrypted preferences are kept in memory for this run",
                       m_keyFile.string());
            return std::nullopt;
        }
        // Another run made the key file meanwhile: read theirs.
        storeMustGo = false;
    }
    return std::nullopt;
}

// The hash has no random part, so the same name leads to the same row each time; the key stops
// names from being guessed by hashing candidates.
std::string EncryptedPreferences::RowKey(std::string_view key) const {
    std::string out(RowKeyBytes, '\0');
    crypto_generichash(reinterpret_cast<unsigned char*>(out.data()), out.size(), U8(key), key.size(),
                       m_hashKey.data(), m_hashKey.size());
    return out;
}

// The layout is nonce (24), MAC (16), then the encrypted row key (32) and value, so \"abc\" takes
// 75 bytes. Sealing the row key with the value ties it to its row. A fresh nonce each time is
// essential, since repeating one under the same key breaks the cipher's secrecy.
std::string EncryptedPreferences::Seal(const std::string& rowKey, std::string_view value) const {
    std::string plain = rowKey;
    plain.append(value);
    std::string sealed(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(sealed.data());
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES, U8(plain), plain.size(), nonce,
                          m_boxKey.data());
    sodium_memzero(plain.data(), plain.size());
    return sealed;
}

// Undoes Seal: 75 bytes leave 35 after nonce and MAC, and 3 after the row key. Less than 72 bytes
// cannot come from Seal and is refused, which also keeps the size subtraction from wrapping.
std::optional<std::string> EncryptedPreferences::Open(const std::string& rowKey,
                                                      std::string_view sealed) const {
    constexpr std::size_t overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    if (sealed.size() < overhead + RowKeyBytes) return std::nullopt;
    std::string plain(sealed.size() - overhead, '\0');
    const unsigned char* nonce = U8(sealed);
    if (crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
            sealed.size() - crypto_secretbox_NONCEBYTES, nonce, m_boxKey.data()) != 0) {
        return std::nullopt;
    }
    // A value copied from another row decrypts well but carries the wrong row key. rowKey must be
    // 32 bytes long, as this compares that many.
    if (sodium_memcmp(plain.data(), rowKey.data(), RowKeyBytes) != 0) return std::nullopt;
    return plain.substr(RowKeyBytes);
}

// Called after the store has taken a change, to turn success into false when the change will not
// outlive the run.
bool EncryptedPreferences::KeptOnDisk() const {
    if (!m_keyOnDisk)
        base::Logger(base::Channels::RUNTIME)
            ->error("Preference store {}: change kept in memory only; its key cannot be used",
                    m_storeFile.string());
    return m_keyOnDisk;
}

void EncryptedPreferences::SetAsideRowsThatDoNotOpen() {
    for (const auto& [rowKey, sealed] : m_store->All()) {
        // The length is tested first because Open reads 32 bytes of the row key.
        if (rowKey.size() != RowKeyBytes || !Open(rowKey, sealed)) SetAside(rowKey);
    }
}

void EncryptedPreferences::SetAside(const std::string& rowKey) const {
    // The row key is a keyed hash: its hex names the row without showing the key text.
    std::string hex(rowKey.size() * 2 + 1, '\0');
    sodium_bin2hex(hex.data(), hex.size(), U8(rowKey), rowKey.size());
    // Drops the NUL that sodium_bin2hex writes after the 64 digits of a normal row key.
    hex.pop_back();
    bool kept = m_store->MoveRowAside(rowKey);
    base::Logger(base::Channels::RUNTIME)
        ->error("Preference store {}: the value of row {} does not open with the key; {}",
                m_storeFile.string(), hex,
                kept ? "set it aside in prefs_aside" : "it could not be set aside");
}

// Though const, this can change the store: a row that does not open is set aside and then treated
// as missing, so callers get their default.
std::optional<std::string> EncryptedPreferences::Read(std::string_view key) const {
    std::string rowKey = RowKey(key);
    auto sealed = m_store->Get(rowKey);
    if (!sealed) return std::nullopt;
    auto value = Open(rowKey, *sealed);
    if (!value) SetAside(rowKey);
    return value;
}

bool EncryptedPreferences::HasKey(std::string_view key) const {
    return Read(key).has_value();
}

std::string EncryptedPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    return Read(key).value_or(std::string(defaultValue));
}

bool EncryptedPreferences::SetString(std::string_view key, std::string_view value) {
    std::string rowKey = RowKey(key);
    // Put comes first, so even when the result is false for want of a key on disk, the value can
    // be read back during this run.
    return m_store->Put(rowKey, Seal(rowKey, value)) && KeptOnDisk();
}

int EncryptedPreferences::GetInt(std::string_view key, int defaultValue) const {
    auto text = Read(key);
    if (!text) return defaultValue;
    // A stored text that is no int gives the default too, just like a missing key.
    return PreferenceValue::ToInt(*text).value_or(defaultValue);
}

bool EncryptedPreferences::SetInt(std::string_view key, int value) {
    // Ints are stored as text in the same rows as strings, so setting one under a name replaces a
    // string kept there.
    return SetString(key, PreferenceValue::FromInt(value));
}

bool EncryptedPreferences::DeleteKey(std::string_view key) {
    return m_store->Delete(RowKey(key)) && KeptOnDisk();
}

}  // namespace rt
