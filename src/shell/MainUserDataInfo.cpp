/*
 * Runs the countdowns of the user model and passes its changes on to observers. Writers set the
 * public fields and then call a refresh method, which picks one callback out of each observer and
 * sends it through Notify. Notices are not queued: one raised outside the lobby is dropped.
 */
#include "shell/MainUserDataInfo.h"

#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/SW_TAG.h"
#include "shell/SceneControlManager.h"

MainUserDataInfo* MainUserDataInfo::Get() {
    return rt::TaggedComponent<MainUserDataInfo>(SW_TAG::GAME_INFO);
}

void MainUserDataInfo::Start() {
    m_basicInfo.szNationCode = "UN";
}

void MainUserDataInfo::Update() {
    ProcTime(GetRuntime().DeltaTime());
}

MainUserDataInfo::ObserverId MainUserDataInfo::AddObserver(Observer observer) {
    const ObserverId id = m_nextId++;
    m_observers.emplace_back(id, std::move(observer));
    return id;
}

void MainUserDataInfo::RemoveObserver(ObserverId id) {
    std::erase_if(m_observers, [id](const auto& entry) { return entry.first == id; });
}

template <class Pick>
void MainUserDataInfo::Notify(Pick pick) {
    // Only the lobby redraws from the model; elsewhere it reads the model when it next starts.
    if (SceneControlManager::Get().CurrentSceneType() != SCENE_TYPE::Scene_Lobby) return;
    // The loop runs over a copy, so a callback may add or remove observers safely. One removed
    // during the round is still called in it, and one added waits for the next notice.
    const auto snapshot = m_observers;
    for (const auto& [id, observer] : snapshot)
        if (const std::function<void()>& callback = pick(observer)) callback();
}

void MainUserDataInfo::SetAssetInfo(int gameMoney, int cash) {
    m_basicInfo.iGameMoney = gameMoney;
    m_basicInfo.iCash = cash;
    RefreshPlayerInfo();
}

void MainUserDataInfo::RefreshPlayerInfo() {
    Notify([](const Observer& o) -> const std::function<void()>& { return o.playerInfo; });
}

void MainUserDataInfo::UserPhotoComplete() {
    Notify([](const Observer& o) -> const std::function<void()>& { return o.profile; });
}

void MainUserDataInfo::CheckRejoin() {
    if (isRejoin() && m_requestRejoinState) m_requestRejoinState();
}

void MainUserDataInfo::ProcTime(float dt) {
    for (float* wait :
         {&m_spinNextWaitSec, &m_spinAdsNextWaitSec, &m_adsCrystalNextWaitSec, &m_adsNextWaitSec}) {
        // With 0.5 s left and a dt of 0.75, next is -0.25 and the countdown is stored as 0.
        const float next = *wait - dt;
        *wait = next <= 0 ? 0.f : next;
    }
}
