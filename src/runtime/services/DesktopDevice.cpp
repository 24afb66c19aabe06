#include "runtime/services/DesktopDevice.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <sodium.h>

#include "base/AtomicFile.h"
#include "base/Log.h"
#include "runtime/services/SqliteStore.h"

namespace rt {

// Accepts just what makeId produces: 32 lower-case hex digits. Upper-case digits count as
// malformed.
bool DesktopDevice::IsIdentifier(const std::string& text) {
    return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string DesktopDevice::UniqueIdentifier() {
    if (m_identifier) return *m_identifier;
    auto log = base::Logger(base::Channels::RUNTIME);
    // 16 bytes give 32 hex digits, and the 33rd char holds the closing NUL.
    auto makeId = [&log] {
        if (sodium_init() < 0) log->critical("libsodium could not start");
        unsigned char raw[16];
        randombytes_buf(raw, sizeof raw);
        char hex[33];
        sodium_bin2hex(hex, sizeof hex, raw, sizeof raw);
        return std::string(hex);
    };
    base::AtomicFile::RemoveStaleTemporaries(m_idFile);
    // The second round is for losing a race: when Create finds a file made by another run, the
    // loop goes back to read it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        base::AtomicFile::ReadFailure why{};
        auto bytes = base::AtomicFile::Read(m_idFile, 256, &why);
        if (why == base::AtomicFile::ReadFailure::Unreadable) {
            // The guest account is found by this identifier alone: never replace one we cannot read.
            log->error("Device identifier file {} cannot be read ({}); running without the guest identity",
                       m_idFile.string(), std::strerror(errno));
            // The optional is set even without an identifier, so later calls return at the top and
            // do not try the file again.
            m_identifier = std::string();
            return *m_identifier;
        }
        if (why != base::AtomicFile::ReadFailure::Missing) {
            // A read that failed for a reason other than a missing or unreadable file leaves the
            // text empty, which then counts as malformed.
            std::string text = bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
            while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
            if (IsIdentifier(text)) {
                m_identifier = text;
                return text;
            }
            auto aside = SqliteStore::MoveAside(m_idFile);
            if (aside.empty()) {
                log->error(
                    "Device identifier file {} is malformed and cannot be moved aside; running "
                    "without the guest identity",
                    m_idFile.string());
                m_identifier = std::string();
                return *m_identifier;
            }
            log->error("Device identifier file {} is malformed; kept it as {} and making a new identifier",
                       m_idFile.string(), aside.string());
        }
        std::string id = makeId();
        // Create does not replace an existing file, so two first runs at once end up sharing one
        // identifier.
        auto result = base::AtomicFile::Create(m_idFile, base::AtomicFile::Bytes(id + "\n"), 0600);
        if (result == base::AtomicFile::CreateResult::AlreadyExists)
            continue;  // another run was quicker: use theirs
        if (result == base::AtomicFile::CreateResult::Failed) {
            log->error("Cannot keep the device identifier in {}; it will change next run", m_idFile.string());
        }
        m_identifier = id;
        return id;
    }
    std::string id = makeId();
    log->error("Device identifier file {} keeps changing; using a new identifier for this run",
               m_idFile.string());
    m_identifier = id;
    return id;
}

}  // namespace rt
