#include "match_ui/IngameUIHandler.h"

#include <algorithm>

#include "engine/BoardManager.h"
#include "engine/DiceCom.h"
#include "engine/IngameManager.h"
#include "engine/MarkerCom.h"
#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/BoardView.h"
#include "match_ui/CameraController.h"
#include "match_ui/EmotionUI.h"
#include "match_ui/GameResultUI.h"
#include "match_ui/GameTotalResultUI.h"
#include "match_ui/IngameProfileUI.h"
#include "match_ui/LocalPlayerUI.h"
#include "match_ui/MatchExit.h"
#include "match_ui/MatchServer.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/OnlinePlayerUI.h"
#include "match_ui/QuickChatUI.h"
#include "match_ui/RoomManager.h"
#include "match_ui/SaveGamePopup.h"
#include "match_ui/TopPanelUI.h"
#include "match_ui/UIPopup_LevelUp.h"
#include "network/Channel_Receiver.h"
#include "platform/GoogleADMobManager_Banner.h"
#include "platform/GoogleADMobManager_Interstitial.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"
#include "shell/SoundManager.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

using IngameVariables::GameType;

// Without a manager or room info the match counts as Local, so callers need no null checks of
// their own.
GameType CurrentType() {
    if (!IngameManager::Exists()) return GameType::Local;
    const RoomInfo* info = IngameManager::Get().GetRoomInfo();
    return info ? info->type : GameType::Local;
}

// Gives 0 when no room is known, which also keeps the checks for more than four seats false.
int SeatCount() {
    if (!IngameManager::Exists()) return 0;
    const RoomInfo* info = IngameManager::Get().GetRoomInfo();
    return info ? info->playerCount : 0;
}

}  // namespace

IngameUIHandler* IngameUIHandler::Get() {
    return rt::Announced<IngameUIHandler>();
}

void IngameUIHandler::Awake() {
    // Makes this object the one Get returns, until OnDestroy withdraws it.
    rt::Announce(this);
    IngameManager::Get().AddPresenter(this);
}

void IngameUIHandler::Start() {
    // The receiver may be absent. The flag remembers that registration took place, so OnDestroy
    // removes only a handler that was added.
    if (Channel_Receiver* receiver = Channel_Receiver::Get()) {
        receiver->AddHandler(static_cast<IChannelMatchHandler*>(this));
        m_receiverRegistered = true;
    }
}

// Undoes Awake and Start. The manager and the receiver are looked up again because either may be
// gone by now, and they must not keep a pointer to this object.
void IngameUIHandler::OnDestroy() {
    if (IngameManager::Exists()) IngameManager::Get().RemovePresenter(this);
    if (m_receiverRegistered)
        if (Channel_Receiver* receiver = Channel_Receiver::Get())
            receiver->RemoveHandler(static_cast<IChannelMatchHandler*>(this));
    rt::Withdraw(this);
}

// --- set-up and the match -------------------------------------------------------------------

void IngameUIHandler::OnMatchSceneStarting() {
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) {
        loading->CloseLoadingPopup();
        loading->CloseLoadingPopup_Small();
    }
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->CloseAllPopup();
}

// Needs the player list and room info to be ready, since they decide which panel set is shown and
// which seat each panel gets.
void IngameUIHandler::SetUI() {
    PlayerController& pc = PlayerController::Get();
    if (BoardManager* board = BoardManager::Instance())
        if (auto* view = board->GetComponent<BoardView>()) view->Init(*board);
    const bool local = IngameVariables::IsLocalType(CurrentType());
    Util::SetActiveObject(localUIParent, local);
    Util::SetActiveObject(onlineUIParent, !local);
    if (topPanelUI) {
        if (local)
            topPanelUI->SetLocalTitle(CurrentType() == GameType::AI
                                          ? ui::Txt("Popup_AIStep", "Play vs Computer")
                                          : ui::Txt("Lobby_PlayLocal", "Pass and Play"));
        else
            topPanelUI->SetData();
    }
    // Binds panel k to seat k of the player list. The lambda is generic because the two lists hold
    // different panel types.
    const auto setUp = [&](auto& list) {
        for (std::size_t k = 0; k < list.size(); ++k) {
            list[k]->SetActiveTurnObj(false);
            Player* seat = k < pc.playerList.size() ? pc.playerList[k].get() : nullptr;
            if (seat && seat->isPlayed()) {
                list[k]->SetActive(true);
                list[k]->SetUI(seat);
            } else {
                // An unused panel drops its seat before it is hidden, so it holds no pointer from
                // an earlier set-up.
                list[k]->SetUI(nullptr);
                list[k]->SetActive(false);
            }
        }
    };
    if (local)
        setUp(localUiList);
    else
        setUp(onlineUiList);
    // The auto button is offered where its switch acts.
    PlayerUI* autoPanel = AutoRollPanel();
    for (PlayerUI* panel : ActivePanels()) panel->SetAutoButtonShown(panel == autoPanel);
    // The highlights were switched off above, so no panel counts as the turn panel until
    // Notify_TurnArea names one.
    turnUI = nullptr;
    // With more than four seats the die stays at one fixed place, matching what DicePosition
    // returns.
    if (diceUI && SeatCount() > 4) diceUI->GetGameObject().SetWorldPosition(fixedDicePosition);
}

// Returns a fresh list of base pointers in panel order, so callers can treat both panel types
// alike. The panels still belong to the scene.
std::vector<PlayerUI*> IngameUIHandler::ActivePanels() const {
    std::vector<PlayerUI*> out;
    if (IngameVariables::IsLocalType(CurrentType()))
        out.assign(localUiList.begin(), localUiList.end());
    else
        out.assign(onlineUiList.begin(), onlineUiList.end());
    return out;
}

// Areas count from 1 and panels from 0: area 3 gives panels[2], while area 0 gives index -1 and so
// null.
PlayerUI* IngameUIHandler::PanelOf(const Player& player) const {
    const std::vector<PlayerUI*> panels = ActivePanels();
    const int index = player.ownArea - 1;
    return index >= 0 && index < int(panels.size()) ? panels[std::size_t(index)] : nullptr;
}

// The old highlight goes off before the area is checked. An area out of range therefore leaves no
// panel lit, which can be used to clear the turn display.
void IngameUIHandler::Notify_TurnArea(int area) {
    if (turnUI) turnUI->SetActiveTurnObj(false);
    turnUI = nullptr;
    const std::vector<PlayerUI*> panels = ActivePanels();
    if (area < 1 || area > int(panels.size())) return;
    turnUI = panels[std::size_t(area - 1)];
    turnUI->SetActiveTurnObj(true);
}

void IngameUIHandler::OnMatchStarted() {
    if (SoundManager* sound = SoundManager::Get()) sound->PlayBGM(BGM_TYPE::INGAME);
    // Matches on this device carry the top banner; online ones no advert.
    if (IngameVariables::IsLocalType(CurrentType()))
        if (auto* banner = GoogleADMobManager_BannerTop::Get()) banner->Show();
}

void IngameUIHandler::OnMatchSceneLeft() {
    if (SoundManager* sound = SoundManager::Get()) sound->StopBGM(BGM_TYPE::INGAME);
    // However the scene is left, the banner does not follow into the next one.
    if (auto* banner = GoogleADMobManager_BannerTop::Get())
        if (banner->isShowTime) banner->Hide();
}

void IngameUIHandler::PlayEffectSound(EFFECTSOUND_TYPE sound) {
    if (SoundManager* manager = SoundManager::Get()) manager->PlayEffectSound(sound);
}

void IngameUIHandler::AnimateCam(MarkerCom& marker) {
    if (camera) camera->AnimateCam(&marker.GetGameObject());
}

void IngameUIHandler::SetTimeProgress(Player& player, float value) {
    // The clamp comes before the cast, because area 0 would otherwise turn -1 into a huge unsigned
    // index. The size check then drops areas without an online panel.
    const std::size_t index = static_cast<std::size_t>(std::max(0, player.ownArea - 1));
    if (index < onlineUiList.size()) onlineUiList[index]->SetProgress(value);
}

// An empty result means there is no place for this area: it is out of range or its panel has no
// dicePos.
std::optional<rt::Vec3> IngameUIHandler::DicePosition(int area) {
    if (SeatCount() > 4) return fixedDicePosition;
    const std::vector<PlayerUI*> panels = ActivePanels();
    if (area < 1 || area > int(panels.size()) || !panels[std::size_t(area - 1)]->dicePos) return std::nullopt;
    return panels[std::size_t(area - 1)]->dicePos->WorldPosition();
}

void IngameUIHandler::ShowTurnNotice(const Player& player, TurnNotice notice) {
    std::string text;
    switch (notice) {
        case TurnNotice::NoMove:
            text = ui::Txt("Ingame_NoMove", "No token can move.");
            break;
        case TurnNotice::ThreeSixes:
            text = ui::Txt("Ingame_ThreeSixes", "Three sixes! Your turn is over.");
            break;
        case TurnNotice::ExtraRoll:
            text = ui::Txt("Ingame_ExtraRoll", "Roll again!");
            break;
        case TurnNotice::ServerRoll:
            text = ui::Txt("Ingame_ServerRoll", "the server rolls.");
            break;
        case TurnNotice::ServerMove:
            text = ui::Txt("Ingame_ServerMove", "the server moves a token.");
            break;
        case TurnNotice::GiveUp:
            text = ui::Txt("Ingame_GiveUp", "gave up.");
            break;
    }
    // Several seats share the screen: say whose roll it was.
    m_notice = ui::SeatName(player) + ": " + text;
    // Restarts the full display time, so a new notice replaces one still showing instead of
    // waiting for it.
    m_noticeTime = NoticeSeconds;
}

std::string IngameUIHandler::HintText() const {
    if (m_matchOver) return "";
    // The warning before the user's last time-out outranks the turn's notices.
    if (m_warningTime > 0) return m_warning;
    if (m_noticeTime > 0) return m_notice;
    if (!IngameManager::Exists()) return "";
    const IngameManager& im = IngameManager::Get();
    const Player* turn = im.TurnPlayer();
    if (!turn) return "";
    const bool mine = CurrentType() != GameType::Local && turn->userId == im.MyUserId() && !turn->isAI;
    std::string text = mine ? ui::Txt("Ingame_YourTurn", "Your turn!")
                            : StringUtil::Format(ui::Txt("Ingame_TurnOf", "{0}'s turn"), HintName(*turn));
    // Another person's seat online is played on their own screen: nothing here to tap.
    if (turn->isAI || (!mine && CurrentType() != GameType::Local)) return text;
    if (turn->isRollable())
        text += "  " + ui::Txt("Ingame_Roll", "Tap the die to roll.");
    else if (turn->isMovable())
        text += "  " + ui::Txt("Ingame_ChooseToken", "Choose a token to move.");
    return text;
}

std::string IngameUIHandler::HintName(const Player& player) const {
    // A long name leaves the rest of the hint its room on the line.
    const std::string name = ui::SeatName(player);
    if (!hintLabel) return name;
    const int size = hintLabel->FontSize();
    const rt::Runtime& runtime = GetRuntime();
    // The name may take at most 40 percent of the label's width. On a label 500 wide, a name
    // measuring more than 200 is shortened. It is measured at the label's own font size, so the
    // limit matches what is drawn.
    return rt::Ellipsize(name, hintLabel->GetGameObject().Width() * 0.4f,
                         [&](const std::string& s) { return runtime.MeasureText(s, size); });
}

void IngameUIHandler::Update() {
    if (m_noticeTime > 0) m_noticeTime -= GetRuntime().DeltaTime();
    if (m_warningTime > 0) m_warningTime -= GetRuntime().DeltaTime();
    UpdateEmoticons(GetRuntime().DeltaTime());
    if (!hintLabel) return;
    std::string text = HintText();
    if (text == hintLabel->Text()) return;
    hintLabel->SetText(std::move(text));
    if (!hintPlate) return;
    const std::string& shown = hintLabel->Text();
    rt::GameObject& plate = hintPlate->GetGameObject();
    Util::SetActiveObject(&plate, !shown.empty());
    const float room = hintLabel->GetGameObject().Width();
    const float width = std::min(room, GetRuntime().MeasureText(shown, hintLabel->FontSize()) + 36.f);
    plate.SetSize(width, plate.Height());
}

// --- popups ---------------------------------------------------------------------------------

void IngameUIHandler::EndTurnDisplay() {
    // Makes HintText return an empty line from here on, even if a notice is still running.
    m_matchOver = true;
    if (turnUI) turnUI->SetActiveTurnObj(false);
    turnUI = nullptr;
}

// A match against the computer shows the user's own result; other types show the ranking of the
// seats. The level-up check comes last, so that popup opens after the result.
void IngameUIHandler::ShowResultPopup() {
    EndTurnDisplay();
    if (CurrentType() == GameType::AI) {
        if (personalResultPopup) personalResultPopup->Show();
    } else if (totalResultPopup) {
        totalResultPopup->Show();
    }
    CheckLevelUpPopup();
}

// Only stores the data. The popup waits for CheckLevelUpPopup, so a level gained during play does
// not interrupt the match.
void IngameUIHandler::SetLevelUpData(int level, int rewardExp) {
    showLevelUpPopup = true;
    m_levelUpLevel = level;
    m_levelUpExp = rewardExp;
}

void IngameUIHandler::CheckLevelUpPopup() {
    if (!showLevelUpPopup || !levelUpPopup) return;
    // Cleared before showing, so one level-up is shown once even though both ShowResultPopup and
    // GoToLobby ask. If the popup does not exist, the request stays pending.
    showLevelUpPopup = false;
    levelUpPopup->SetData(m_levelUpLevel, m_levelUpExp);
    levelUpPopup->Show();
}

void IngameUIHandler::ShowSavePopup() {
    if (savePopup) savePopup->Show();
}

void IngameUIHandler::ShowProfilePopup(Player* player) {
    if (!player || !profilePopup) return;
    // The user's own seat is skipped, because the popup offers a buddy request.
    if (PlayerController::Exists() && player == PlayerController::Get().Me()) return;
    profilePopup->SetData(player);
    profilePopup->Show();
}

void IngameUIHandler::ShowEmotionPopup(int userId) {
    if (emotionPopup) emotionPopup->Show(userId);
}

void IngameUIHandler::ShowQuickChatUI() {
    if (quickChatPopup) quickChatPopup->Show();
}

// Finds the seat by user id among the played seats, then its panel by area. It returns null if the
// user has no seat or the area has no online panel.
OnlinePlayerUI* IngameUIHandler::OnlinePanelOfUser(int userId) const {
    if (!PlayerController::Exists()) return nullptr;
    for (const auto& p : PlayerController::Get().playerList) {
        if (!p->isPlayed() || p->userId != userId) continue;
        const std::size_t index = static_cast<std::size_t>(std::max(0, p->ownArea - 1));
        return index < onlineUiList.size() ? onlineUiList[index] : nullptr;
    }
    return nullptr;
}

// Starts a flight from the sender's panel to the target's. It does nothing unless both users have
// panels and the index names a known emoticon.
void IngameUIHandler::SendEmoticon(int senderUid, int targetUid, int emoticonIdx) {
    OnlinePlayerUI* from = OnlinePanelOfUser(senderUid);
    OnlinePlayerUI* to = OnlinePanelOfUser(targetUid);
    if (!from || !to || !emotionPopup) return;
    rt::GameObject* spine = emotionPopup->SpineObject(emoticonIdx);
    if (!spine) return;
    EmoticonEvent flight;
    flight.go = spine;
    // Both ends are taken once at the start, so the flight does not follow a panel that moves
    // meanwhile.
    flight.startVector = from->GetGameObject().WorldPosition();
    flight.endVector = to->GetGameObject().WorldPosition();
    flight.totalTime = emoticonSendSec;
    // Placed at the start before it is made visible, so it does not flash where its last flight
    // ended.
    spine->SetWorldPosition(flight.startVector);
    spine->SetActive(true);
    // Two flights of one emoticon share its object: the newer one moves it.
    std::erase_if(m_flights, [&](const EmoticonEvent& f) { return f.go == spine; });
    m_flights.push_back(flight);
}

void IngameUIHandler::UpdateEmoticons(float dt) {
    for (EmoticonEvent& f : m_flights) {
        f.accTime += dt;
        // Progress is capped at 1, and a total time of zero or less counts as arrived at once,
        // which avoids a division by zero.
        f.value = f.totalTime > 0 ? std::min(1.f, f.accTime / f.totalTime) : 1.f;
        // Eases out with the fourth power: fast at first, slow near the target. Halfway through
        // the time, 1 - 0.5^4 = 0.9375 of the distance is covered.
        const float k = 1.f - (1.f - f.value) * (1.f - f.value) * (1.f - f.value) * (1.f - f.value);
        f.go->SetWorldPosition(rt::Vec3{f.startVector.x + (f.endVector.x - f.startVector.x) * k,
                                        f.startVector.y + (f.endVector.y - f.startVector.y) * k, 0});
        // Hides the object on arrival, while its entry still exists. The entries are removed after
        // the loop, so the list does not change while it is being walked.
        f.go->SetActive(f.value < 1.f);
    }
    std::erase_if(m_flights, [](const EmoticonEvent& f) { return f.value >= 1.f; });
}

void IngameUIHandler::HandlePacket(const SC_ROOM_CHAT& pkt) {
    // Type 0 shows the content in the sender's balloon. Any other type is treated as an emoticon,
    // with the content as the index that EmotionUI sent.
    if (pkt.byChatType == 0) {
        if (OnlinePlayerUI* panel = OnlinePanelOfUser(pkt.iSenderUid))
            panel->SetTalkBalloon(pkt.sChatContents);
        return;
    }
    SendEmoticon(pkt.iSenderUid, pkt.iTargetUid, pkt.sChatContents);
}

// --- what the server says of the seats --------------------------------------------------------

void IngameUIHandler::ShowChancePrice(Player& player, int price) {
    // The price appears on online panels only; the clamp keeps area 0 from becoming a negative
    // index before the cast.
    const std::size_t index = static_cast<std::size_t>(std::max(0, player.ownArea - 1));
    if (index < onlineUiList.size()) onlineUiList[index]->ChangeChancePrice(price);
}

void IngameUIHandler::SetWaitPoint(Player& player, int remainPoint) {
    const std::size_t index = static_cast<std::size_t>(std::max(0, player.ownArea - 1));
    if (index < onlineUiList.size()) onlineUiList[index]->SetChancesLeft(remainPoint);
    // One more time-out gives the match up, with the stake: say so while it can still be helped.
    const bool mine = PlayerController::Exists() && &player == PlayerController::Get().Me();
    if (mine && remainPoint == 1 && !player.isPlayEnd()) {
        m_warning = ui::Txt("Ingame_LastChanceWarn",
                            "Last chance: miss one more turn and you give up the match and your stake.");
        m_warningTime = WarningSeconds;
    }
}

// Applies a switch that is already decided, without sending a request from here.
void IngameUIHandler::SetAutoRoll(bool on) {
    ApplyAutoRoll(on);
}

// Stores the rank and coins so that the result popups can read them later; nothing is opened at
// this point.
void IngameUIHandler::OnSeatFinished(Player& player, const GamePlayerFinishEvent& result) {
    // The user model takes the user's own totals when the message arrives (UserMessageHandler).
    SetSeatResult(player, SeatResult{result.byRankOrder, result.iRewardGameMoney});
}

void IngameUIHandler::HidePersonalResult() {
    if (personalResultPopup) personalResultPopup->Hide();
}

// --- results and leaving --------------------------------------------------------------------

SeatResult IngameUIHandler::GetSeatResult(const Player& player) const {
    // Results are keyed by list index, not by area. A seat with no stored result gets its current
    // rank and no coins, so callers that must tell the two apart ask HasSeatResult.
    const auto it = m_results.find(player.listIndex);
    if (it != m_results.end()) return it->second;
    return SeatResult{player.rank, 0};
}

bool IngameUIHandler::HasSeatResult(const Player& player) const {
    return m_results.contains(player.listIndex);
}

void IngameUIHandler::SetSeatResult(const Player& player, SeatResult result) {
    // A second result for the same seat replaces the first.
    m_results[player.listIndex] = result;
}

void IngameUIHandler::SendAIResultToServer() {
    EndTurnDisplay();
    const Player* me = PlayerController::Exists() ? PlayerController::Get().Me() : nullptr;
    const int count = SeatCount();
    const int rank = me ? me->rank : 0;
    MatchServer& server = MatchServer::Get();
    if (server.Connected()) {
        server.PlayComEnd(static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(rank));
        return;
    }
    // Nobody to report to now: the result is shown without coins, and reported when the
    // connection is back.
    server.PlayComEnd(static_cast<std::uint8_t>(count), static_cast<std::uint8_t>(rank));
    if (me) SetSeatResult(*me, SeatResult{rank > 0 ? rank : count, 0});
    ShowResultPopup();
}

// Chooses what a wish to leave leads to. An online user with a stored result sees that result, a
// ranked user against the computer has the match reported first, and anyone else is sent to the
// exit popup.
void IngameUIHandler::GoToLobby() {
    const Player* me = PlayerController::Exists() ? PlayerController::Get().Me() : nullptr;
    const bool local = IngameVariables::IsLocalType(CurrentType());
    if (local || !me || !HasSeatResult(*me)) {
        if (CurrentType() == GameType::AI && me && me->rank > 0) {
            SendAIResultToServer();
            return;
        }
        MatchExit::RequestExitPopup();
        return;
    }
    CheckLevelUpPopup();
    if (personalResultPopup) personalResultPopup->Show();
}

// Carries out the leaving, for instance after OK on a result. An unfinished Local match stops at
// the save popup instead, and an online one tells the server before the scene changes.
void IngameUIHandler::ExcuteGoToLobby() {
    const GameType type = CurrentType();
    if (type == GameType::Local && IngameManager::Exists() && !IngameManager::Get().GameEnd()) {
        ShowSavePopup();
        return;
    }
    if (!IngameVariables::IsLocalType(type)) {
        if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get())
            loading->ShowLoadingPopup_Small();
        MatchServer::Get().RoomExit();
    }
    LoadLobby();
}

// Shared last step of leaving. The match type is read before the scene change, while the room info
// can still be asked for.
void IngameUIHandler::LoadLobby() {
    rt::Runtime& runtime = GetRuntime();
    if (IngameVariables::IsLocalType(CurrentType())) {
        if (auto* banner = GoogleADMobManager_BannerTop::Get()) banner->Hide();
        if (auto* interstitial = GoogleADMobManager_Interstitial::Get()) interstitial->ShowInterstitial();
    }
    // The lobby is optional in a build; without that scene, leaving the match ends the
    // application.
    if (runtime.HasScene(EnumUtil::Name(SCENE_TYPE::Scene_Lobby))) {
        SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Lobby);
        return;
    }
    DebugUtil::Log("No lobby in this build: leaving the match quits");
    MatchExit::ApplicationQuit();
}

// --- automatic rolling ----------------------------------------------------------------------

PlayerUI* IngameUIHandler::AutoRollPanel() const {
    // On a shared device the first panel carries the switch for the whole match. Otherwise it is
    // the panel at the user's list index, the same order in which SetUI binds seats to panels.
    if (CurrentType() == GameType::Local) return localUiList.empty() ? nullptr : localUiList.front();
    const Player* me = PlayerController::Exists() ? PlayerController::Get().Me() : nullptr;
    if (!me) return nullptr;
    const std::size_t index = static_cast<std::size_t>(std::max(0, me->listIndex));
    if (CurrentType() == GameType::AI) return index < localUiList.size() ? localUiList[index] : nullptr;
    return index < onlineUiList.size() ? onlineUiList[index] : nullptr;
}

void IngameUIHandler::ApplyAutoRoll(bool onOff) {
    // There may be no panel for the switch, for example when the user has no seat; the pending
    // marks below are cleared all the same.
    if (PlayerUI* panel = AutoRollPanel()) panel->SwitchAutoPlay(onOff);
    for (PlayerUI* panel : ActivePanels()) panel->send2server = false;
}

// --- server answers -------------------------------------------------------------------------

void IngameUIHandler::HandlePacket(const SC_GAME_DICE_AUTO_ROLL& pkt) {
    // The pending marks are cleared before the error is looked at, so a refused request does not
    // leave a panel waiting for an answer.
    for (PlayerUI* panel : ActivePanels()) panel->send2server = false;
    if (pkt.byError == 1) {
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
            box->SetMessageBox(ui::Txt("Alert", "Alert"),
                               ui::Txt("Multi_0043", "You do not have enough crystals."));
        return;
    }
    // Other errors are dropped without a message, leaving the switch and the balances as they
    // were.
    if (pkt.byError != 0) return;
    PlayerUI* panel = AutoRollPanel();
    if (!panel) return;
    panel->SwitchAutoPlay(pkt.byOnOff != 0);
    // The balances live in two places, the user's room record and the seat. Both are updated
    // before UpdateUI redraws the panel.
    RoomManager::Get().m_myInfo.iCash = pkt.iCash;
    RoomManager::Get().m_myInfo.iGameMoney = pkt.iGameMoney;
    if (Player* seat = panel->TargetPlayer()) {
        seat->cash = pkt.iCash;
        seat->gameMoney = pkt.iGameMoney;
    }
    panel->UpdateUI();
}

// Answers the report from SendAIResultToServer. Both outcomes store a result for the user's seat
// and then open the result popup, so the match can be left even after an error.
void IngameUIHandler::HandlePacket(const SC_PLAY_COM_END_RES& pkt) {
    Player* me = PlayerController::Exists() ? PlayerController::Get().Me() : nullptr;
    const int count = SeatCount();
    if (pkt.sErrorCode != 0) {
        // The match is over all the same: the user sees the rank and can leave.
        if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
            box->SetConfirmBox(ui::Txt("Error", "Error"),
                               StringUtil::Format("ErrorCode : {0}", pkt.sErrorCode));
        // On an error no coins are shown, and a user without a rank takes the last place, as in
        // the offline case.
        if (me) SetSeatResult(*me, SeatResult{me->rank > 0 ? me->rank : count, 0});
        ShowResultPopup();
        return;
    }
    USER_INFO_RECORD& info = RoomManager::Get().m_myInfo;
    // The server sends new totals, so they replace the stored counts and are not added to them.
    info.iWinCountAi = pkt.iWinCountAI;
    info.iLoseCountAi = pkt.iLoseCountAI;
    info.iGameMoney = pkt.iGameMoney;
    if (me) {
        me->gameMoney = pkt.iGameMoney;
        // The rank comes from the seat and only the reward from the packet. A missing rank becomes
        // the seat count.
        SetSeatResult(*me, SeatResult{me->rank > 0 ? me->rank : count, pkt.iRewardGameMoney});
    }
    ShowResultPopup();
}

// Updates the user's own seat and redraws its panel. Without a user seat the message has no effect
// here.
void IngameUIHandler::HandlePacket(const SC_USER_MONEY_INFO& pkt) {
    Player* me = PlayerController::Exists() ? PlayerController::Get().Me() : nullptr;
    if (!me) return;
    // The panel is found by list index, following the way SetUI pairs seats with panels.
    const std::size_t index = static_cast<std::size_t>(std::max(0, me->listIndex));
    PlayerUI* panel = nullptr;
    if (IngameVariables::IsLocalType(CurrentType()))
        panel = index < localUiList.size() ? localUiList[index] : nullptr;
    else
        panel = index < onlineUiList.size() ? onlineUiList[index] : nullptr;
    // The seat is updated even when it has no panel, and before the redraw, so that UpdateUI can
    // show the new amounts.
    me->gameMoney = pkt.iGameMoney;
    me->cash = pkt.iCash;
    if (panel) panel->UpdateUI();
}
