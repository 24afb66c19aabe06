#pragma once
// The match screen: the seat panels round the board, the die, the top bar, the turn hint and the
// match's own popups (results, save, profile, level-up, chance). It shows what the match tells
// it (IIngamePresenter), takes the server's answers about the match (IChannelMatchHandler) and
// leaves the match the way its kind asks for.
#include <array>
#include <map>
#include <vector>

#include "engine/IIngamePresenter.h"
#include "match_ui/SeatResult.h"
#include "network/IChannelMatchHandler.h"
#include "runtime/Component.h"
#include "runtime/Label.h"
#include "runtime/Sprite.h"

class CameraController;
class GameResultUI;
class GameTotalResultUI;
class IngameProfileUI;
class LocalPlayerUI;
class OnlinePlayerUI;
class Player;
class PlayerUI;
class SaveGamePopup;
class TopPanelUI;
class UIPopup_LevelUp;
class DiceCom;
class EmotionUI;
class QuickChatUI;

class IngameUIHandler : public rt::Component, public IIngamePresenter, public IChannelMatchHandler {
public:
    // The match screen of the current runtime, from its Awake to its OnDestroy; null otherwise.
    static IngameUIHandler* Get();

    TopPanelUI* topPanelUI = nullptr;
    std::vector<LocalPlayerUI*> localUiList;
    std::vector<OnlinePlayerUI*> onlineUiList;
    rt::GameObject* localUIParent = nullptr;
    rt::GameObject* onlineUIParent = nullptr;
    DiceCom* diceUI = nullptr;
    rt::GameObject* resultPopup = nullptr;
    SaveGamePopup* savePopup = nullptr;
    IngameProfileUI* profilePopup = nullptr;
    GameResultUI* personalResultPopup = nullptr;
    GameTotalResultUI* totalResultPopup = nullptr;
    UIPopup_LevelUp* levelUpPopup = nullptr;
    float emoticonSendSec = 2.f;
    QuickChatUI* quickChatPopup = nullptr;
    EmotionUI* emotionPopup = nullptr;
    // An emoticon on its way from the sender's panel to the target's.
    struct EmoticonEvent {
        rt::GameObject* go = nullptr;
        rt::Vec3 startVector;
        rt::Vec3 endVector;
        float accTime = 0;
        float totalTime = 0;
        float value = 0;
    };
    PlayerUI* turnUI = nullptr;
    bool showLevelUpPopup = false;
    CameraController* camera = nullptr;
    rt::Label* hintLabel = nullptr;
    // A dark plate under the hint, so it reads over the cream board during the capture zoom.
    rt::Sprite* hintPlate = nullptr;
    // Where the die stands when it does not move to the panels (five and six seats).
    rt::Vec3 fixedDicePosition;

    // --- set-up and the match -------------------------------------------------------------
    void SetUI() override;
    void Notify_TurnArea(int area) override;
    void OnMatchSceneStarting() override;
    void OnMatchStarted() override;
    void OnMatchSceneLeft() override;
    void PlayEffectSound(EFFECTSOUND_TYPE sound) override;
    void AnimateCam(MarkerCom& marker) override;
    void SetTimeProgress(Player& player, float value) override;
    std::optional<rt::Vec3> DicePosition(int area) override;
    // Shown on the hint line for NoticeSeconds; the match goes on meanwhile.
    void ShowTurnNotice(const Player& player, TurnNotice notice) override;
    static constexpr float NoticeSeconds = 1.8f;
    // The warning before a seat's last time-out stays longer.
    static constexpr float WarningSeconds = 5.f;
    // The panels in use: the local ones in a match on this device, else the online ones.
    std::vector<PlayerUI*> ActivePanels() const;
    PlayerUI* PanelOf(const Player& player) const;

    // --- popups ---------------------------------------------------------------------------
    void ShowResultPopup() override;
    void CheckLevelUpPopup();
    void SetLevelUpData(int level, int rewardExp);
    void ShowSavePopup();
    void ShowProfilePopup(Player* player);
    void ShowEmotionPopup(int userId);
    void ShowQuickChatUI();
    void HidePersonalResult();

    // --- chat and emoticons (online) --------------------------------------------------------
    // Starts a flight; nothing when either user has no seat in the match.
    void SendEmoticon(int senderUid, int targetUid, int emoticonIdx);
    const std::vector<EmoticonEvent>& Flights() const { return m_flights; }
    OnlinePlayerUI* OnlinePanelOfUser(int userId) const;
    void HandlePacket(const SC_ROOM_CHAT& pkt) override;

    // --- what the server says of the seats --------------------------------------------------
    void ShowChancePrice(Player& player, int price) override;
    void SetWaitPoint(Player& player, int remainPoint) override;
    void OnSeatFinished(Player& player, const GamePlayerFinishEvent& result) override;
    void SetAutoRoll(bool on) override;

    // --- results and leaving --------------------------------------------------------------
    void SendAIResultToServer() override;
    SeatResult GetSeatResult(const Player& player) const;
    bool HasSeatResult(const Player& player) const;
    void SetSeatResult(const Player& player, SeatResult result);
    // The exit button of the top bar.
    void GoToLobby();
    // Leaves the match: the save popup first for a running match on this device.
    void ExcuteGoToLobby();
    // The lobby scene; a build without one (the development window) quits instead.
    void LoadLobby();

    // --- automatic rolling ----------------------------------------------------------------
    // The panel the switch acts on: the first local panel in a Local match, else the user's.
    PlayerUI* AutoRollPanel() const;
    void ApplyAutoRoll(bool onOff);

    // --- server answers -------------------------------------------------------------------
    void HandlePacket(const SC_PLAY_COM_END_RES& pkt) override;
    void HandlePacket(const SC_GAME_DICE_AUTO_ROLL& pkt) override;
    void HandlePacket(const SC_USER_MONEY_INFO& pkt) override;

    // The turn hint under the board, as it reads now.
    std::string HintText() const;
    std::string HintName(const Player& player) const;
    // The result is shown or on its way: no seat has the turn any more.
    bool MatchOver() const { return m_matchOver; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    // The turn highlight and hint go out once the match is over.
    void EndTurnDisplay();
    void UpdateEmoticons(float dt);

    std::vector<EmoticonEvent> m_flights;
    std::map<int, SeatResult> m_results;  // by seat position
    int m_levelUpLevel = 0;
    int m_levelUpExp = 0;
    bool m_receiverRegistered = false;
    bool m_matchOver = false;
    std::string m_notice;
    float m_noticeTime = 0;
    std::string m_warning;
    float m_warningTime = 0;
};
