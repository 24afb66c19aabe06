#include "server/AddressLimits.h"

#include <asio/ip/address.hpp>

#include <cstdio>

namespace server {

std::string AddressKey(const std::string& address) {
    asio::error_code ec;
    const auto ip = asio::ip::make_address(address, ec);
    if (ec) return address;
    if (ip.is_v4()) return ip.to_string();
    const auto v6 = ip.to_v6();
    if (v6.is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, v6).to_string();
    const auto b = v6.to_bytes();
    char text[48];
    std::snprintf(text, sizeof text, "%x:%x:%x:%x::/64", b[0] << 8 | b[1], b[2] << 8 | b[3], b[4] << 8 | b[5],
                  b[6] << 8 | b[7]);
    return text;
}

bool AddressWindow::Blocked(const std::string& key, int limit, int windowSec, std::int64_t nowSec) {
    auto it = m_windows.find(key);
    if (it == m_windows.end()) return false;
    if (nowSec - it->second.start >= windowSec) {
        m_windows.erase(it);
        return false;
    }
    return it->second.count >= limit;
}

void AddressWindow::Count(const std::string& key, int windowSec, std::int64_t nowSec) {
    auto& w = m_windows[key];
    if (w.count == 0 || nowSec - w.start >= windowSec) w = {nowSec, 0};
    ++w.count;
}

void AddressWindow::Expire(int windowSec, std::int64_t nowSec) {
    std::erase_if(m_windows, [&](const auto& kv) { return nowSec - kv.second.start >= windowSec; });
}

}  // namespace server
