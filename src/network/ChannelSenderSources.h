#pragma once
// What the requests take from components outside the connection's reach: the platform sign-in,
// the signed-in account and the room being set up, plus the two points at which the
// online event queue must hear of a request. The components that own those values fill these in
// (Channel_Sender::m_sources); a missing one sends 0 or the empty text and logs a warning.
#include <cstdint>
#include <functional>
#include <string>

struct ChannelSenderSources {
    struct RoomRequest {
        int betIndex = 0;  // index of the chosen bet-money row
        std::uint8_t maxPlayer = 0;
        std::uint8_t gameMode = 0;
        std::uint8_t myColor = 0;
    };

    std::function<std::uint8_t()> lastLoginType;  // PlatformManager: the stored last login type
    std::function<std::string()> platformUserId;  // PlatformManager::m_platformUserID
    std::function<int()> userUid;                 // MainUserDataInfo: the signed-in account id
    std::function<RoomRequest()> roomRequest;     // RoomManager: bet row, seats, mode and colour

    std::function<void()> afterTurnNextSent;      // the online event queue unlocks
    std::function<void()> beforeRoomPlayInfoAll;  // the online event queue starts dropping events
};
