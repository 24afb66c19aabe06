/*
 * Fills a user record for a bot from fixed word lists and number ranges, drawing each random value
 * from the generator the caller passes in. The uid is taken as given, so keeping it unique is the
 * caller's task.
 */
#include "server/match/BotProfiles.h"

#include <array>
#include <string>

namespace server::match {

namespace {

constexpr std::array<const char*, 16> Starts{"Kai",  "Mira", "Tor",  "Lena", "Rafa", "Suri", "Ode", "Ivo",
                                             "Nell", "Bram", "Yuki", "Zora", "Emi",  "Taro", "Pia", "Luc"};
constexpr std::array<const char*, 8> Ends{"", "n", "ko", "la", "ro", "s", "ta", "vi"};
constexpr std::array<const char*, 12> Nations{"KR", "US", "DE", "FR", "BR", "JP",
                                              "GB", "ES", "IT", "IN", "MX", "TR"};
constexpr int AvatarIcons = 8;

template <class T, std::size_t N>
const T& Pick(const std::array<T, N>& a, std::mt19937& random) {
    // The distribution includes both ends, hence N - 1.
    return a[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

}  // namespace

USER_INFO_RECORD MakeBotProfile(std::int32_t uid, std::mt19937& random) {
    USER_INFO_RECORD r;
    r.iUid = uid;
    // C++ leaves the order of these draws open, so one seed may spell different names under
    // different compilers.
    r.szNickname = std::string(Pick(Starts, random)) + Pick(Ends, random) +
                   std::to_string(std::uniform_int_distribution<int>(10, 999)(random));
    r.szNationCode = Pick(Nations, random);
    r.bAvatarIcon = static_cast<std::uint8_t>(std::uniform_int_distribution<int>(0, AvatarIcons - 1)(random));
    r.iLevel = static_cast<std::int16_t>(std::uniform_int_distribution<int>(1, 30)(random));
    // Multiples of 500 from 500 to 200000: a draw of 37 gives 18500.
    r.iGameMoney = std::uniform_int_distribution<int>(1, 400)(random) * 500;
    r.iWinCount = std::uniform_int_distribution<int>(0, 300)(random);
    r.iLoseCount = std::uniform_int_distribution<int>(0, 300)(random);
    return r;
}

}  // namespace server::match
