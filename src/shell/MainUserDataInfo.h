#pragma once
// The signed-in user as the channel server last reported it: the account record, experience and
// level bounds, win and loss counts, the free videos and spins with their countdowns, the rejoin
// record and the two once-per-run flags. On the persistent object tagged "game_info".
//
// Message handlers write the fields and then call RefreshPlayerInfo or UserPhotoComplete; while
// the lobby is the current scene these tell the observers (the lobby view), which only mark
// themselves dirty and redraw on their next frame.
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "protocol/ChannelRecords.h"
#include "protocol/RoomMessages.h"
#include "runtime/Component.h"

class MainUserDataInfo : public rt::Component {
public:
    static MainUserDataInfo* Get();

    struct Observer {
        std::function<void()> playerInfo;  // level, currencies, counts
        std::function<void()> profile;     // nickname, country, picture
    };
    using ObserverId = int;
    ObserverId AddObserver(Observer observer);
    void RemoveObserver(ObserverId id);

    void SetAssetInfo(int gameMoney, int cash);
    void RefreshPlayerInfo();
    void UserPhotoComplete();

    void SetRejoinInfo(const SC_ROOM_REJOIN_INFO& pkt) { rejoinInfo = pkt; }
    bool isRejoin() const { return rejoinInfo && rejoinInfo->iRoomNumber != 0; }
    void ClearRejoinInfo() { rejoinInfo.reset(); }
    // With an unfinished online match known, asks for its whole state (m_requestRejoinState).
    void CheckRejoin();
    // Sends the request for a running match's whole state; the client's start-up sets it
    // (the channel sender lives above this folder).
    std::function<void()> m_requestRejoinState;

    // The countdowns step down by dt, never below 0.
    void ProcTime(float dt);

    USER_BASIC_INFO m_basicInfo;
    std::int32_t m_level = 0;
    std::int32_t m_exp = 0;
    std::int32_t m_expMinThisLevel = 0;
    std::int32_t m_expMaxThisLevel = 0;
    std::int32_t iWinCount = 0;
    std::int32_t iLoseCount = 0;
    std::int32_t iWinCountAI = 0;
    std::int32_t iLoseCountAI = 0;
    std::int16_t m_maxBuddyCount = 0;
    std::int32_t m_adsEnableCount = 0;
    float m_adsNextWaitSec = 0;
    std::int32_t m_adsCrystalEnableCount = 0;
    float m_adsCrystalNextWaitSec = 0;
    std::int32_t m_spinEnableCount = 0;
    float m_spinNextWaitSec = 0;
    std::int32_t m_spinAdsEnableCount = 0;
    float m_spinAdsNextWaitSec = 0;
    bool receiveLobbyInfo = false;
    std::optional<SC_ROOM_REJOIN_INFO> rejoinInfo;
    bool isReLoginReq = false;

protected:
    void Start() override;
    void Update() override;

private:
    template <class Pick>
    void Notify(Pick pick);

    std::vector<std::pair<ObserverId, Observer>> m_observers;
    ObserverId m_nextId = 1;
};
