#pragma once
// Made-up people for the bots that fill public rooms: a nickname, a country, a built-in picture
// and a level, drawn from the room service's own generator.
#include <cstdint>
#include <random>

#include "protocol/ChannelRecords.h"

namespace server::match {

// Bot ids sit far above any account id the store hands out.
inline constexpr std::int32_t BotUidBase = 1'900'000'000;

USER_INFO_RECORD MakeBotProfile(std::int32_t uid, std::mt19937& random);

}  // namespace server::match
