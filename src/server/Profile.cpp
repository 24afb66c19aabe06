#include "server/Profile.h"

#include <asio/ip/address.hpp>

#include <algorithm>
#include <cctype>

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

bool PrivateHost(std::string_view hostText) {
    std::string host(hostText);
    std::transform(host.begin(), host.end(), host.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    while (!host.empty() && host.back() == '.') host.pop_back();  // "localhost." is localhost
    auto endsWith = [&](std::string_view tail) {
        return host.size() >= tail.size() && host.compare(host.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (host.empty() || host == "localhost" || endsWith(".localhost") || endsWith(".local") ||
        endsWith(".internal") || endsWith(".lan") || endsWith(".home.arpa"))
        return true;
    asio::error_code ec;
    auto ip = asio::ip::make_address(host, ec);
    if (ec) return false;
    if (ip.is_v6() && ip.to_v6().is_v4_mapped())
        ip = asio::ip::make_address_v4(asio::ip::v4_mapped, ip.to_v6());
    if (ip.is_v4()) {
        const auto b = ip.to_v4().to_bytes();
        return b[0] == 0 || b[0] == 10 || b[0] == 127 || (b[0] == 100 && (b[1] & 0xC0) == 64) ||
               (b[0] == 169 && b[1] == 254) || (b[0] == 172 && (b[1] & 0xF0) == 16) ||
               (b[0] == 192 && b[1] == 168) || b[0] >= 224;
    }
    const auto v6 = ip.to_v6();
    const auto b = v6.to_bytes();
    return v6.is_loopback() || v6.is_unspecified() || (b[0] & 0xFE) == 0xFC || v6.is_link_local() ||
           v6.is_site_local() || v6.is_multicast();
}

bool ValidPicUrl(std::string_view url, bool privateHosts) {
    if (url.empty()) return true;
    if (url.size() > PicUrlMaxBytes) return false;
    std::size_t start = 0;
    if (url.rfind("https://", 0) == 0)
        start = 8;
    else if (url.rfind("http://", 0) == 0)
        start = 7;
    else
        return false;
    // Printable ASCII alone: a control, a bidi mark or any other byte above 0x7E needs escaping in
    // an address, and quotes or angle brackets could break out of wherever it is shown.
    for (unsigned char c : url)
        if (c <= 0x20 || c >= 0x7F || c == '"' || c == '\'' || c == '<' || c == '>' || c == '\\' ||
            c == '`' || c == '{' || c == '}' || c == '|' || c == '^')
            return false;
    const auto authorityEnd = url.find_first_of("/?#", start);
    const std::string_view authority =
        url.substr(start, authorityEnd == std::string_view::npos ? url.npos : authorityEnd - start);
    if (authority.find('@') != std::string_view::npos) return false;  // "http://bank.example@elsewhere"
    std::string_view host;
    std::string_view port;
    if (!authority.empty() && authority.front() == '[') {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) return false;
        host = authority.substr(1, close - 1);
        const auto rest = authority.substr(close + 1);
        if (!rest.empty() && rest.front() != ':') return false;
        port = rest.empty() ? rest : rest.substr(1);
        asio::error_code ec;
        asio::ip::make_address_v6(std::string(host), ec);
        if (ec) return false;
    } else {
        const auto colon = authority.find(':');
        host = authority.substr(0, colon);
        port = colon == std::string_view::npos ? std::string_view() : authority.substr(colon + 1);
        if (host.empty() || host.front() == '.' || host.front() == '-') return false;
        for (char c : host)
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '.') return false;
        // A last label of digits (or hex) is an address in some other form ("2130706433",
        // "0x7f.1"), which fetchers read as they like: only the dotted form is taken.
        const auto dot = host.find_last_of('.');
        const std::string_view last = dot == std::string_view::npos ? host : host.substr(dot + 1);
        const bool numeric = !last.empty() && (std::all_of(last.begin(), last.end(),
                                                           [](char c) { return c >= '0' && c <= '9'; }) ||
                                               last.rfind("0x", 0) == 0 || last.rfind("0X", 0) == 0);
        if (numeric) {
            asio::error_code ec;
            asio::ip::make_address_v4(std::string(host), ec);
            if (ec) return false;
        }
    }
    if (port.size() > 5 || (!port.empty() && !std::all_of(port.begin(), port.end(),
                                                          [](char c) { return c >= '0' && c <= '9'; })))
        return false;
    if (!port.empty() && std::stoi(std::string(port)) > 65535) return false;
    if (authority.empty() || authority.back() == ':') return false;
    return privateHosts || !PrivateHost(host);
}

USER_BASIC_INFO BasicInfo(const ServerSettings& s, const Account& a) {
    USER_BASIC_INFO info;
    info.iUid = a.uid;
    info.szNickname = a.nickname;
    info.szNationCode = a.nationCode;
    info.szPicUrl = ValidPicUrl(a.picUrl, s.PrivatePicHostsAllowed()) ? a.picUrl : std::string();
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
    b.szPicUrl = ValidPicUrl(a.picUrl, s.PrivatePicHostsAllowed()) ? a.picUrl : std::string();
    b.byAvatarIcon = a.avatarIcon;
    b.sLevel = LevelOf(s, a.exp).level;
    b.bIsBuddyReq = isRequest;
    b.iConnectServerId = s.ServerId;
    b.byPlayingGame = 0;
    return b;
}

}  // namespace server
