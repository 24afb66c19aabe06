#pragma once
// Limits counted per source address. An IPv6 user is handed a whole /64 and can pick any address
// in it, so IPv6 addresses count by their /64; IPv4 addresses (mapped ones too) count alone.
#include <cstdint>
#include <string>
#include <unordered_map>

namespace server {

// The key an address is counted under: the IPv4 address itself, "a:b:c:d::/64" for IPv6, the
// text unchanged when it is no address (a test's name for a peer).
std::string AddressKey(const std::string& address);

// Events (failed logins, registrations, failed room joins) per address key within a window that
// starts at the key's first event; at `limit` events the key is blocked until its window ends.
class AddressWindow {
public:
    // Whether `key` has reached `limit` in its window at `nowSec`.
    bool Blocked(const std::string& key, int limit, int windowSec, std::int64_t nowSec);
    void Count(const std::string& key, int windowSec, std::int64_t nowSec);
    // Forgets windows that have ended.
    void Expire(int windowSec, std::int64_t nowSec);
    std::size_t Size() const { return m_windows.size(); }

private:
    struct Window {
        std::int64_t start = 0;
        int count = 0;
    };
    std::unordered_map<std::string, Window> m_windows;
};

}  // namespace server
