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
// Empty, or an http(s) address without spaces or control characters, at most 512 bytes.
bool ValidPicUrl(std::string_view url);

USER_BASIC_INFO BasicInfo(const ServerSettings& s, const Account& a);
SC_USER_GAME_INFO GameInfo(const ServerSettings& s, const Account& a);
SC_USER_MONEY_INFO MoneyInfo(const Account& a);
BUDDY_INFO BuddyInfo(const ServerSettings& s, const Account& a, std::uint8_t isRequest);

}  // namespace server
