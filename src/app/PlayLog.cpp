#include "app/PlayLog.h"

#include <cmath>
#include <iostream>
#include <sstream>

#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/DiceView.h"
#include "match_ui/EmotionUI.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/OnlinePlayerUI.h"
#include "runtime/GameObject.h"
#include "runtime/Runtime.h"
#include "shell/MainUserDataInfo.h"
#include "ui/UIComMessageBox.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

void AppendCentre(std::ostringstream& line, const rt::GameObject& object) {
    const rt::Rect r = object.ScreenRect();
    line << ' ' << std::lround(r.x + r.w / 2) << ' ' << std::lround(r.y + r.h / 2);
}

}  // namespace

std::string PlayLog::ScreenLine(rt::Runtime& runtime) {
    std::ostringstream line;
    line << "screen " << runtime.CurrentSceneName();
    std::string popups;
    if (UIPopupHandler* handler = UIPopupHandler::Get())
        for (IUIPopup* popup : handler->OpenPopups()) {
            const std::string& name = popup->GetGameObject().Name();
            if (popups.find(name) == std::string::npos) popups += (popups.empty() ? "" : ",") + name;
        }
    if (UIHandler_MsgBox* boxes = UIHandler_MsgBox::Get())
        if (UIComMessageBox* box = boxes->m_msgBox.Get(); box && box->GetGameObject().ActiveInHierarchy())
            popups += (popups.empty() ? "" : ",") + std::string("MessageBox");
    line << ' ' << (popups.empty() ? "-" : popups);
    return line.str();
}

std::string PlayLog::TurnLine() {
    IngameUIHandler* screen = IngameUIHandler::Get();
    if (!screen || !IngameManager::Exists() || !PlayerController::Exists()) return "turn none";
    const IngameManager& im = IngameManager::Get();
    const Player* me = PlayerController::Get().Me();
    const Player* turn = im.TurnPlayer();
    if (!me || !turn || screen->MatchOver()) return "turn none";
    std::ostringstream line;
    if (turn == me && me->isRollable() && screen->diceUI) {
        const auto* view = screen->diceUI->GetComponent<DiceView>();
        if (view && view->TapInvited()) {
            line << "turn roll";
            AppendCentre(line, screen->diceUI->GetGameObject());
            return line.str();
        }
    }
    if (turn == me && me->isMovable()) {
        line << "turn choose";
        bool any = false;
        for (const MarkerCom* m : me->markerList)
            if (m->EnableSelect()) AppendCentre(line, m->GetGameObject()), any = true;
        if (any) return line.str();
    }
    // The user's own roll or move being shown, or another seat's turn.
    return turn == me ? "turn wait" : "turn other " + std::to_string(turn->listIndex);
}

std::string PlayLog::ChatButtonLine() {
    IngameUIHandler* screen = IngameUIHandler::Get();
    const Player* me = PlayerController::Exists() ? PlayerController::Get().Me() : nullptr;
    const OnlinePlayerUI* panel = screen && me ? screen->OnlinePanelOfUser(me->userId) : nullptr;
    if (!panel || !panel->chatBtn || !panel->chatBtn->ActiveInHierarchy()) return {};
    std::ostringstream line;
    line << "chatbutton";
    AppendCentre(line, *panel->chatBtn);
    return line.str();
}

std::string PlayLog::EmotionLine() {
    IngameUIHandler* screen = IngameUIHandler::Get();
    const Player* me = PlayerController::Exists() ? PlayerController::Get().Me() : nullptr;
    if (!screen || !me || !screen->emotionPopup) return {};
    std::ostringstream line;
    for (const EmotionUI::Emotion& e : screen->emotionPopup->emotionList) {
        for (const rt::GameObject* key : {e.topObj, e.botObj})
            if (key && key->ActiveInHierarchy()) {
                line << "emotionkey";
                AppendCentre(line, *key);
                return line.str();
            }
        break;
    }
    for (const auto& p : PlayerController::Get().playerList) {
        const OnlinePlayerUI* panel =
            p->isPlayed() && p.get() != me ? screen->OnlinePanelOfUser(p->userId) : nullptr;
        if (!panel || !panel->emotionBtn || !panel->emotionBtn->ActiveInHierarchy()) continue;
        line << "emotionbutton";
        AppendCentre(line, *panel->emotionBtn);
        return line.str();
    }
    return {};
}

std::string PlayLog::RankingLine() {
    IngameUIHandler* screen = IngameUIHandler::Get();
    if (!screen || !screen->MatchOver() || !PlayerController::Exists()) return {};
    std::map<int, int> byList;
    for (const auto& p : PlayerController::Get().playerList)
        if (p->isPlayed()) byList[p->serverZoneIndex - 1] = p->finishData ? p->finishData->byRankOrder : 0;
    std::ostringstream line;
    line << "ranking";
    for (auto [list, rank] : byList) line << ' ' << list << '=' << rank;
    return line.str();
}

void PlayLog::Print(std::string& last, const std::string& line) {
    if (line.empty() || line == last) return;
    last = line;
    std::cout << line << std::endl;
}

void PlayLog::OnMarkerMoved(const MarkerMoveRecord& move) {
    if (move.captured.empty() || !move.marker || !move.marker->OwnPlayer()) return;
    std::cout << "capture " << move.marker->OwnPlayer()->listIndex << ' ' << move.captured.size()
              << std::endl;
}

void PlayLog::OnDestroy() {
    if (IngameManager::Exists()) IngameManager::Get().RemoveObserver(this);
}

void PlayLog::Update() {
    // Each match has its own manager; joining its observers twice is a no-op.
    if (IngameManager::Exists()) IngameManager::Get().AddObserver(this);
    Print(m_screen, ScreenLine(GetRuntime()));
    Print(m_turn, TurnLine());
    Print(m_chatButton, ChatButtonLine());
    Print(m_emotion, EmotionLine());
    if (const MainUserDataInfo* user = MainUserDataInfo::Get(); user && user->m_basicInfo.iUid != 0)
        Print(m_coins, "coins " + std::to_string(user->m_basicInfo.iGameMoney));
    const std::string ranking = RankingLine();
    if (ranking.empty()) m_ranking.clear();
    Print(m_ranking, ranking);
    IngameUIHandler* screen = IngameUIHandler::Get();
    if (!screen || !PlayerController::Exists()) return m_balloons.clear();
    bool flying = false;
    if (screen->emotionPopup)
        for (const EmotionUI::Emotion& e : screen->emotionPopup->emotionList)
            if (e.spineObj && e.spineObj->ActiveInHierarchy()) flying = true;
    if (flying && !m_flying) std::cout << "emoticon" << std::endl;
    m_flying = flying;
    for (const auto& p : PlayerController::Get().playerList) {
        const OnlinePlayerUI* panel = p->isPlayed() ? screen->OnlinePanelOfUser(p->userId) : nullptr;
        const bool shown = panel && panel->talkBalloonActiveSec > 0;
        if (shown && !m_balloons[p->userId]) std::cout << "chat " << p->userId << std::endl;
        m_balloons[p->userId] = shown;
    }
}
