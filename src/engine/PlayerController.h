#pragma once
// The seats of one match by position: builds them for each game type and seat count, gives
// positions, areas and colours, finds the seat that plays next and hands out finishing ranks.
#include <memory>
#include <optional>
#include <vector>

#include "engine/Player.h"
#include "engine/RoomInfo.h"
#include "shell/Singleton.h"

class MarkerCom;
struct GameDataFormat;
struct INGAME_USER_ZONE_INFO;

class PlayerController : public Singleton<PlayerController> {
public:
    std::vector<std::unique_ptr<Player>> playerList;
    std::vector<Player*> endPlayerList;
    RoomInfo roomInfo;
    Player* me = nullptr;

    Player* Me() const { return me; }

    void Init();
    // Seats handed over by the setup, one per player; two players face each other.
    void AddPlayers(std::vector<Player> seats);
    void AddPlayer(const Player& seat);
    void AddPlayer(int userId);
    void FillPlayer();
    void SortPlayer();
    void SetPlayerListIndex();
    // Online: the server's zone of every seat, by its player order.
    void SetZoneIndex(const std::vector<INGAME_USER_ZONE_INFO>& zoneInfoList);

    Player* GetPlayer(int playerOrder) const;
    Player* GetNextTurnPlayer(const Player* turnPlayer) const;
    void Notify_PlayEnd(Player& player, int& rank);
    void LoadGame_Player(const GameDataFormat& data);
    void SetAutoRollPlayers(bool active);
    MarkerCom* GetCulMoveMarker(const Player& player) const;

    int PlayedCount() const;

private:
    bool IsLocal() const { return IngameVariables::IsLocalType(roomInfo.type); }
};
