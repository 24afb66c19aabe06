/*
 * Checks the texts a user supplies for an account and turns accounts into the records that are
 * sent. Nicknames are decoded from UTF-8 one code point at a time, so length and allowed
 * characters are judged by character and not by byte. The record builders only read the account,
 * and derive the level from its experience through LevelOf.
 */
#include "server/Profile.h"

#include "server/Economy.h"

namespace server {
namespace {

// Next code point of UTF-8 text, or -1 for a malformed sequence.
long NextCodePoint(std::string_view s, std::size_t& i) {
    // The caller must pass `i` below the size. `i` moves past the character only on success and
    // stays put when -1 is returned.
    const auto c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    long cp = 0;
    if (c < 0x80) {
        ++i;
        return c;
    } else if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return -1;
    }
    // The last continuation byte sits at `i + extra`, so a sequence cut off by the end of the text
    // is refused before it is read.
    if (i + static_cast<std::size_t>(extra) >= s.size()) return -1;
    for (int k = 1; k <= extra; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
        if ((cc & 0xC0) != 0x80) return -1;
        // Each continuation byte adds six bits: EA B0 80 starts with 0x0A, becomes 0x2B0 and then
        // 0xAC00, the first Hangul syllable.
        cp = (cp << 6) | (cc & 0x3F);
    }
    // Overlong forms would let one nickname hide behind another's bytes.
    static constexpr long Least[] = {0, 0x80, 0x800, 0x10000};
    // The bytes C1 81 would decode to 0x41, 'A', which is below the two-byte minimum of 0x80.
    // Surrogates and values past 0x10FFFF are not characters either.
    if (cp < Least[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

}  // namespace

std::optional<std::string> NicknameKey(std::string_view nickname) {
    std::string key;
    int chars = 0;
    for (std::size_t i = 0; i < nickname.size();) {
        const std::size_t start = i;
        const long cp = NextCodePoint(nickname, i);
        if (cp < 0) return std::nullopt;
        const bool ascii = (cp >= 'a' && cp <= 'z') || (cp >= 'A' && cp <= 'Z') || (cp >= '0' && cp <= '9') ||
                           cp == '_' || cp == '-';
        // Only precomposed syllables. Separate jamo are refused, so one syllable cannot be written
        // in two byte forms with two different keys.
        const bool hangul = cp >= 0xAC00 && cp <= 0xD7A3;
        if (!ascii && !hangul) return std::nullopt;
        if (cp >= 'A' && cp <= 'Z')
            key.push_back(static_cast<char>(cp - 'A' + 'a'));
        else
            key.append(nickname.substr(start, i - start));
        // Counted inside the loop so that an overlong nickname is dropped at its 13th character
        // instead of being read to the end.
        if (++chars > NicknameMaxChars) return std::nullopt;
    }
    if (chars < NicknameMinChars) return std::nullopt;
    return key;
}

std::optional<std::string> NationCode(std::string_view code) {
    // Only the form is checked, not whether such a country exists: "kr" becomes "KR", and "K1" is
    // refused.
    if (code.size() != 2) return std::nullopt;
    std::string out;
    for (char c : code) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z') return std::nullopt;
        out.push_back(c);
    }
    return out;
}

bool ValidPicUrl(std::string_view url) {
    if (url.empty()) return true;
    if (url.size() > PicUrlMaxBytes) return false;
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    // Read as unsigned so that bytes from 0x80 up pass; as a signed char they would be negative
    // and fall under the 0x20 test.
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

USER_BASIC_INFO BasicInfo(const ServerSettings& s, const Account& a) {
    USER_BASIC_INFO info;
    info.iUid = a.uid;
    info.szNickname = a.nickname;
    info.szNationCode = a.nationCode;
    info.szPicUrl = a.picUrl;
    info.bAvatarIcon = a.avatarIcon;
    info.iLevel = LevelOf(s, a.exp).level;
    info.iGameMoney = a.coins;
    info.iCash = a.crystals;
    return info;
}

SC_USER_GAME_INFO GameInfo(const ServerSettings& s, const Account& a) {
    const auto level = LevelOf(s, a.exp);
    SC_USER_GAME_INFO info;
    info.sLevel = level.level;
    info.iExp = a.exp;
    info.iExpMinThisLevel = level.expMin;
    info.iExpMaxThisLevel = level.expMax;
    info.iWinCount = a.winCount;
    info.iLoseCount = a.loseCount;
    info.iWinCountAI = a.winCountAI;
    info.iLoseCountAI = a.loseCountAI;
    return info;
}

SC_USER_MONEY_INFO MoneyInfo(const Account& a) {
    SC_USER_MONEY_INFO info;
    info.iGameMoney = a.coins;
    info.iCash = a.crystals;
    return info;
}

BUDDY_INFO BuddyInfo(const ServerSettings& s, const Account& a, std::uint8_t isRequest) {
    BUDDY_INFO b;
    b.iUid = a.uid;
    b.szNickname = a.nickname;
    b.szNationCode = a.nationCode;
    b.szPicUrl = a.picUrl;
    b.byAvatarIcon = a.avatarIcon;
    b.sLevel = LevelOf(s, a.exp).level;
    b.bIsBuddyReq = isRequest;
    b.iConnectServerId = s.ServerId;
    b.byPlayingGame = 0;
    return b;
}

}  // namespace server
