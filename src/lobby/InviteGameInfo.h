#pragma once
// One received game invitation, as SC_BUDDY_INVITE_SND brought it; the room number names it.
#include <cstdint>
#include <string>

struct InviteGameInfo {
    std::int32_t iUid = 0;
    std::string szNickname;
    std::string szNationCode;
    std::string szPicUrl;
    std::uint8_t byAvatarIcon = 0;
    std::int16_t sLevel = 0;
    std::int32_t iBetIndex = 0;
    std::int32_t iRoomNumber = 0;
};
