#pragma once
// The room state shared by the set-up popups and online matching: the seat count, colour, mode
// and stake the user chose last, the room the server reports (number, host, users, prizes), and
// the record of the signed-in user that a match against the computer seats. One for the run.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/IngameVariables.h"
#include "protocol/ChannelRecords.h"
#include "shell/EnumUtil.h"
#include "shell/Singleton.h"
#include "shell/Table_BetMoney.h"

enum class PLAYER_COLOR : int { BLUE = 0, RED = 1, GREEN = 2, YELLOW = 3, __MAX__ = 4 };
DORVANI_ENUM_NAMES(PLAYER_COLOR, BLUE, RED, GREEN, YELLOW, __MAX__)

enum class MULTI_GAMEMODE : int { CLASSIC = 0, POPULAR = 1, __MAX__ = 2 };
DORVANI_ENUM_NAMES(MULTI_GAMEMODE, CLASSIC, POPULAR, __MAX__)

class RoomManager : public Singleton<RoomManager> {
public:
    std::int32_t m_roomNumber = 0;
    std::int32_t m_hostId = 0;  // -1 after a rejoin
    std::optional<Table_BetMoney::BetMoneyInfo> m_betMoneyInfo;
    std::uint8_t m_maxPlayer = 4;
    MULTI_GAMEMODE m_gameMode = MULTI_GAMEMODE::CLASSIC;
    PLAYER_COLOR m_playerColor = PLAYER_COLOR::BLUE;
    std::vector<USER_INFO_RECORD> m_lstPlayers;
    std::vector<MATCHINGROOM_USER_INFO> m_lstPlayerInfos;
    std::vector<RANK_REWARD_INFO> m_lstRewards;
    // Coins for ranks 1 and 2 of the current room (0: none).
    int m_firstReward = 0;
    int m_secondReward = 0;
    // The stake and mode of the room the server reported last; the user's own choices above stay
    // for the next match. Cleared when the user leaves the room.
    std::optional<Table_BetMoney::BetMoneyInfo> m_roomBetMoneyInfo;
    std::optional<MULTI_GAMEMODE> m_roomGameMode;
    // The user asked to leave the waiting or friend room and has no answer yet.
    bool m_exitRequested = false;
    // The server started the room's match (its scene may not have loaded yet).
    bool m_gameStarted = false;
    // The signed-in user as a seat record; the user model keeps it up to date once it exists.
    USER_INFO_RECORD m_myInfo;
    // A room report came: the waiting and friend room popups redraw their players next frame.
    bool m_playersDirty = false;

    void RefreshPlayerInfo(const std::vector<USER_INFO_RECORD>& lstPlayers,
                           const std::vector<MATCHINGROOM_USER_INFO>& lstPlayerInfos,
                           const std::vector<RANK_REWARD_INFO>& lstRankReward);
    const USER_INFO_RECORD* GetPlayer(int uid) const;
    // Hands the room to the match controller and loads the match scene.
    void StartGame(IngameVariables::GameType gameType,
                   const std::vector<INGAME_USER_ZONE_INFO>& zoneInfoList);
    Table_BetMoney::BetMoneyInfo GetBetMoneyInfo();
    // The stake and mode of the room the user is in: the room's own once reported, else the choice.
    Table_BetMoney::BetMoneyInfo RoomBetMoneyInfo();
    MULTI_GAMEMODE RoomGameMode() const { return m_roomGameMode.value_or(m_gameMode); }
    // The user is out of the room: its report no longer stands.
    void LeftRoom();
    void NextBetMoney();
    void PrevBetMoney();
    // Joins a friend room by its number (the join tab, an invitation banner, a shared number).
    static void JoinFriendRoom(int roomNumber);
};
