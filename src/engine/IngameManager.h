#pragma once
// The match controller: what kind of match this is, whose turn it is, what the die shows, and
// the local rules that decide after each roll and each move how the match goes on. Created when
// a match is set up, deleted (with the seat list) when the match scene is left.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameDataFormat.h"
#include "engine/IIngameObserver.h"
#include "engine/IIngamePresenter.h"
#include "engine/IIngameServerLink.h"
#include "engine/Player.h"
#include "engine/RoomInfo.h"
#include "protocol/ChannelRecords.h"
#include "runtime/IRenderer.h"
#include "shell/Singleton.h"

class CellCom;
class DiceCom;
class MarkerCom;
class PlayerController;

class IngameManager : public Singleton<IngameManager> {
public:
    PlayerController* playerController = nullptr;
    std::optional<RoomInfo> roomInfo;
    Player* ownTurnPlayer = nullptr;
    Player* nextTurnPlayer = nullptr;
    DiceCom* diceCom = nullptr;
    std::optional<GameDataFormat> loadGameData;
    std::vector<Player> m_lstPlayers;                      // the seats handed over by the setup
    std::vector<INGAME_USER_ZONE_INFO> m_lstZoneInfoList;  // online: their zones
    float totalWaitSec_server = 0;
    float waitSec_server = 0;
    int diceMaxCount = 0;
    int diceValue = 1;
    float defaultDiceRatio = 0.16666f;
    float increaseStartRatioPercent = 10.f;
    float waitDiceRollingSec = 0.5f;

    // --- setting up -----------------------------------------------------------------------
    void SetRoomInfo(IngameVariables::GameType gameType, int playerCount);
    void SetPlayers(std::vector<Player> playerList);
    // The room's users with their room records (matched by user id) and zones, as the server
    // hands them over; the last two may be empty.
    void SetPlayers(const std::vector<USER_INFO_RECORD>& playerList,
                    const std::vector<MATCHINGROOM_USER_INFO>& infoList,
                    std::vector<INGAME_USER_ZONE_INFO> zoneInfoList);
    // The signed-in user's id (their seat is `me`) and the colour chosen for their seat.
    void SetMyUserId(int userId) { m_myUserId = userId; }
    int MyUserId() const { return m_myUserId; }
    void SetPlayerColor(int colorIndex) { m_playerColor = colorIndex; }
    int PlayerColor() const { return m_playerColor; }
    // The computer plays every seat, the user's too (demonstrations and the headless runner).
    void SetAutoPlayAllSeats(bool on) { m_autoPlayAllSeats = on; }
    // Continues a saved game: false (and nothing loaded) when its record is missing or unreadable.
    bool LoadGame(std::string_view key);
    // The match scene for a seat count.
    static std::string_view SceneNameForSeats(int seatCount);

    // --- the match scene ------------------------------------------------------------------
    void Init();
    void StartGame();
    void StartGame_Local();

    const RoomInfo* GetRoomInfo() const { return roomInfo ? &*roomInfo : nullptr; }
    Player* TurnPlayer() const { return ownTurnPlayer; }
    Player* NextTurnPlayer() const { return nextTurnPlayer; }
    int DiceValue() const { return diceValue; }
    bool GameEnd() const { return ownTurnPlayer == nullptr; }
    bool isLocalPlay() const { return roomInfo && IngameVariables::IsLocalType(roomInfo->type); }

    // --- die ------------------------------------------------------------------------------
    void RollingDice(bool force);
    void RollingEnd();
    int GetDiceValue();

    // --- turns ----------------------------------------------------------------------------
    void CheckMarker();
    bool CheckMovable(const Player& player) const;
    void MoveMarker(MarkerCom* marker);
    void MoveMarker_Local(MarkerCom* marker) { MoveMarker(marker); }
    void MoveMarker_Server(MarkerCom* marker) { MoveMarker(marker); }
    void PlayerMoveStart(Player& player, MarkerCom* marker);
    void PlayerMoveEnd(Player& player, bool isGoalIn, bool opponentBackHome);
    void SetNextPlayer(Player& player, bool isGoalIn, bool opponentBackHome);
    void TurnOver();
    void NotifyChangeTurn();
    void ChangeTurn_Local();
    void ChangeTurn();
    // The seat that plays when the turn changes next, also in the middle of a move: the mover
    // itself when the move earns another roll. Saving uses it.
    Player* PredictNextTurnPlayer() const;

    // --- online side ----------------------------------------------------------------------
    void SetServerLink(IIngameServerLink* link) { m_serverLink = link; }
    IIngameServerLink* ServerLink() const { return m_serverLink; }
    int GetServerMarkerIndex(const MarkerCom& marker) const;
    MarkerCom* GetClientMarker(int serverMarkerIndex) const;
    CellCom* GetClientCell(int serverCellIndex, const MarkerCom* marker) const;
    void SetDiceValue_ToServer(int value);
    void SetWaitSec(float waitSec);
    void SetTurnPlayer_ToServer(int orderId);
    // The server ended the match: no seat has the turn; the ranking is shown.
    void GameOver_Server();
    // Online, once per frame: runs the turn seat's time down; when the user's own seat runs out
    // of time it rolls (gauge 0) or takes the first offered token (number 0) through the link.
    void UpdateTimer(float deltaTime);

    // --- observers and presenters ----------------------------------------------------------
    void AddObserver(IIngameObserver* observer);
    void RemoveObserver(IIngameObserver* observer);
    void AddPresenter(IIngamePresenter* presenter);
    void RemovePresenter(IIngamePresenter* presenter);
    // Tells every observer what happened.
    template <class F>
    void Notify(F&& f) {
        CallEach(m_observers, f);
    }
    // Asks every presenter to show or do something.
    template <class F>
    void Present(F&& f) {
        CallEach(m_presenters, f);
    }

    // --- tables ---------------------------------------------------------------------------
    static void ReadMarkerTimes(MarkerCom& marker);
    static std::optional<rt::Color> DiceColor(int colorSetIndex);
    static std::optional<rt::Color> AreaColor(int colorSetIndex, std::string_view widgetName);

private:
    bool ExtraTurnEarned(const Player& player, bool isGoalIn, bool opponentBackHome) const;
    // The match is over for the user: observers hear it, then the presenters show or report it.
    void MatchOver(bool reportToServer);

    template <class T, class F>
    static void CallEach(const std::vector<T*>& list, F& f) {
        const std::vector<T*> copy = list;  // a listener may leave while being called
        for (T* o : copy)
            if (std::find(list.begin(), list.end(), o) != list.end()) f(*o);
    }

    std::vector<IIngameObserver*> m_observers;
    std::vector<IIngamePresenter*> m_presenters;
    IIngameServerLink* m_serverLink = nullptr;
    int m_myUserId = 0;
    int m_playerColor = 0;
    bool m_autoPlayAllSeats = false;
};
