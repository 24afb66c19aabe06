#pragma once
// What a user may write into an account (nickname, country, picture address), checked against
// the server's rules, and the records an account is sent as.
#include <optional>
#include <string>
#include <string_view>

#include "protocol/BuddyMessages.h"
#include "protocol/LoginMessages.h"
#include "server/AccountStore.h"
#include "server/ServerSettings.h"

namespace server {

inline constexpr int NicknameMinChars = 2;
inline constexpr int NicknameMaxChars = 12;
inline constexpr std::size_t PicUrlMaxBytes = 512;

// The nickname's key for the uniqueness check (ASCII letters folded to lower case; the Hangul
// syllables allowed besides them have no case), or nothing when the nickname breaks the rules:
// 2 to 12 characters, each an ASCII letter or digit, '_', '-', or a Hangul syllable.
std::optional<std::string> NicknameKey(std::string_view nickname);
// A country code as stored: two ASCII letters in upper case ("UN" for none), or nothing.
std::optional<std::string> NationCode(std::string_view code);
// Empty, or an http(s) address of at most 512 bytes that other users' clients may fetch as it
// stands: printable ASCII only (no controls, no bidi marks, nothing that needs escaping, no
// quotes), a plain host without user part, and unless `privateHosts`, no loopback, private,
// link-local or local-only host.
bool ValidPicUrl(std::string_view url, bool privateHosts);
// Whether `host` (a name, a dotted IPv4 address or an IPv6 literal without brackets) names this
// host, the local network or a link.
bool PrivateHost(std::string_view host);

// The records others are sent leave out a stored picture address that breaks today's rules.
USER_BASIC_INFO BasicInfo(const ServerSettings& s, const Account& a);
SC_USER_GAME_INFO GameInfo(const ServerSettings& s, const Account& a);
SC_USER_MONEY_INFO MoneyInfo(const Account& a);
BUDDY_INFO BuddyInfo(const ServerSettings& s, const Account& a, std::uint8_t isRequest);

}  // namespace server
