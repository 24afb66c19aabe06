#pragma once
// Starting the matches that run on this device alone, shared by the set-up popups, the
// development window and the scene tests.
#include <vector>

#include "match_ui/RoomManager.h"
#include "protocol/ChannelRecords.h"

namespace rt {
class Runtime;
}

class OfflineMatch {
public:
    // Against the computer: the user's record in its chosen colour, the computers fill the rest.
    static void StartAI(int seats, const USER_INFO_RECORD& user, bool computerPlaysUser = false);
    // People sharing the device, one record each, colours from `firstColour` on (the set-up
    // popup always starts at blue; the development window can start elsewhere).
    static void StartLocal(const std::vector<USER_INFO_RECORD>& players, bool computerPlaysAll = false,
                           PLAYER_COLOR firstColour = PLAYER_COLOR::BLUE);

    // The objects a match scene relies on (tables, texts, sound), the local user's record until a
    // signed-in user exists, and the match scenes with their screen.
    static void CreateMatchObjects(rt::Runtime& runtime);
};
