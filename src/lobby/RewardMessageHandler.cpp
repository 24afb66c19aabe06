#include "lobby/RewardMessageHandler.h"

#include "lobby/LobbyUI.h"
#include "lobby/UIPopup_DailyBonus.h"
#include "lobby/UIPopup_RewardCrystalResult.h"
#include "lobby/UIPopup_Spin.h"
#include "lobby/UIPopup_Store.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "network/MainMessageHandler.h"
#include "network/RewardVideoMsg.h"
#include "shell/DebugUtil.h"
#include "shell/MainUserDataInfo.h"
#include "shell/StringUtil.h"
#include "ui/ServerErrorText.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"

namespace {

// The answers to requests call this first, so the small loading popup closes even when the answer
// is refused or ignored.
void CloseSmall() {
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->CloseLoadingPopup_Small();
}

// The server's refusal of a reward, in words the user knows.
void RefusedBox(const char* what, int code) {
    std::string text;
    if (code == 8)
        text = ui::Txt("Reward_NoneLeft", "Nothing left today. Come back tomorrow!");
    else if (code == 9)
        text = ui::Txt("Reward_Wait", "Not yet: the next one is not ready.");
    else
        text = ui::ServerErrorText(code);
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
        box->SetConfirmBox(ui::Txt("Notice", "Notice"), text);
    DebugUtil::Warning("{0} refused : {1}", what, code);
}

}  // namespace

void RewardMessageHandler::Start() {
    if (Channel_Receiver* receiver = Channel_Receiver::Get()) {
        receiver->AddHandler(static_cast<IChannelRewardHandler*>(this));
        m_registered = true;
    }
    // The lambda captures nothing and HandleRewardVideo is static, so handling a message does not
    // touch this component.
    if (MainMessageHandler* queue = MainMessageHandler::Get())
        queue->SetHandler<Message::RewardVideoMsg>(
            [](Message::RewardVideoMsg& msg) { HandleRewardVideo(msg); });
}

void RewardMessageHandler::OnDestroy() {
    // OnDestroy can come without a successful registration, in which case there is nothing to
    // remove.
    if (m_registered)
        if (Channel_Receiver* receiver = Channel_Receiver::Get())
            receiver->RemoveHandler(static_cast<IChannelRewardHandler*>(this));
    if (MainMessageHandler* queue = MainMessageHandler::Get())
        queue->SetHandler<Message::RewardVideoMsg>(nullptr);
}

// Turns a video's result into at most one request. No reward is credited here; the counts change
// when the server answers.
void RewardMessageHandler::HandleRewardVideo(const Message::RewardVideoMsg& msg) {
    using R = Message::RewardVideoMsg::RESULTTYPE;
    DebugUtil::Log("RewardVideoMsg : {0} / {1}", int(msg.result), int(msg.rewardType));
    Channel_Sender* sender = Channel_Sender::Get();
    if (!sender) return;
    if (msg.result == R::SUCCESS) {
        switch (msg.rewardType) {
            case REWARDVIDEOTYPE::REWARD_VIDEO_COIN:
                // 0 asks for coins and 1 for crystals, the same values the answer carries in
                // byIsCrystal.
                return sender->ADS_REWARD_REQ(0);
            case REWARDVIDEOTYPE::REWARD_VIDEO_CRYSTAL:
                return sender->ADS_REWARD_REQ(1);
            case REWARDVIDEOTYPE::DAILY_DOULE:
                // 1 claims the bonus with a video watched; the load failure case below sends 0.
                return sender->DAILY_BONUS_REQ(1);
            case REWARDVIDEOTYPE::SPIN_AGAIN:
                return sender->SPIN_REQ(2);
            case REWARDVIDEOTYPE::__MAX__:
                return;
        }
    }
    // Without a video the bonus is still taken as offered.
    if (msg.result == R::LOADFAIL && msg.rewardType == REWARDVIDEOTYPE::DAILY_DOULE)
        sender->DAILY_BONUS_REQ(0);
}

void RewardMessageHandler::HandlePacket(const SC_LOBBY_ENTER_RES& pkt) {
    // No bonus to offer: the popup stays closed.
    if (pkt.iDailyBonusCoin <= 0) return;
    if (auto* bonus = dynamic_cast<UIPopup_DailyBonus*>(lobbyui::Open(POPUP_TYPE::DAILYBONUS)))
        bonus->InitData(pkt.byDayCount, pkt.iDailyBonusCoin, pkt.iNextDailyBonusCoin);
}

void RewardMessageHandler::HandlePacket(const SC_DAILY_BONUS_RES& pkt) {
    CloseSmall();
    DebugUtil::Log(DebugUtil::RECV, "SC_DAILY_BONUS_RES : {0} / {1}", pkt.iBonusCoin, pkt.byRemainView);
    // Checked before Open, so an answer with no remaining view does not bring up the popup.
    if (pkt.byRemainView == 0) return;
    auto* bonus = dynamic_cast<UIPopup_DailyBonus*>(lobbyui::Open(POPUP_TYPE::DAILYBONUS));
    if (!bonus) return;
    bonus->SetRemainCount(pkt.byRemainView);
    // An answer without coins still updates the remaining count above, but leaves the amounts
    // alone.
    if (pkt.iBonusCoin > 0) bonus->SetCurCoin(pkt.iBonusCoin, pkt.iNextBonusCoin, pkt.byViewCount);
}

// The count and wait are stored before the payment is judged, so an unpaid answer still refreshes
// them. With iReward 0, a byFreeAdsCount of 0 gives code 8 (none left) and 2 gives code 9 (wait).
void RewardMessageHandler::HandlePacket(const SC_ADS_REWARD_RES& pkt) {
    CloseSmall();
    DebugUtil::Log(DebugUtil::RECV, "SC_ADS_REWARD_RES : {0} / {1} / {2}", pkt.byIsCrystal, pkt.iReward,
                   pkt.byFreeAdsCount);
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    if (pkt.byIsCrystal == 1) user->m_adsCrystalEnableCount = pkt.byFreeAdsCount;
    if (pkt.byIsCrystal == 0) user->m_adsEnableCount = pkt.byFreeAdsCount;
    // The choice below treats anything but 1 as coins, so values above 1 must be kept out of it.
    if (pkt.byIsCrystal <= 1) {
        float& wait = pkt.byIsCrystal == 1 ? user->m_adsCrystalNextWaitSec : user->m_adsNextWaitSec;
        wait = float(pkt.iAdsNextWaitSec);
    }
    // Find is used instead of Open, so an answer does not bring up the store by itself.
    if (auto* store = lobbyui::Find<UIPopup_Store>(POPUP_TYPE::STORE)) store->SetDirty();
    user->RefreshPlayerInfo();
    if (pkt.byIsCrystal > 1) return;
    // Nothing paid: the server had none left (or the wait was not over); say so, not "0 coins".
    if (pkt.iReward <= 0) return RefusedBox("SC_ADS_REWARD_RES", pkt.byFreeAdsCount == 0 ? 8 : 9);
    const POPUP_TYPE type =
        pkt.byIsCrystal == 1 ? POPUP_TYPE::REWARD_CRYSTAL_RESULT : POPUP_TYPE::REWARD_RESULT;
    if (auto* result = lobbyui::Find<UIPopup_RewardResult>(type)) {
        // The amount is set before the popup opens, so it does not appear with an earlier reward.
        result->InitData(pkt.iReward);
        lobbyui::Open(type);
    }
}

void RewardMessageHandler::HandlePacket(const SC_SPIN_RES& pkt) {
    CloseSmall();
    DebugUtil::Log(DebugUtil::RECV, "SC_SPIN_RES : {0} / {1} / {2}", pkt.sErrorCode, pkt.byIndex,
                   pkt.iGameMoney);
    // A refused spin carries no counts: keep the ones the user has.
    if (pkt.sErrorCode != 0) return RefusedBox("SC_SPIN_RES", pkt.sErrorCode);
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    // The free and the video spins have separate counts and waits; RewardVideo::Refused reads both
    // counts.
    user->m_spinEnableCount = pkt.bySpinFreeCount;
    user->m_spinNextWaitSec = float(pkt.iSpinNextWaitSec);
    user->m_spinAdsEnableCount = pkt.bySpinAdsCount;
    user->m_spinAdsNextWaitSec = float(pkt.iSpinAdsNextWaitSec);
    user->RefreshPlayerInfo();
    // Told last, when the new counts are already stored.
    if (auto* spin = lobbyui::Find<UIPopup_Spin>(POPUP_TYPE::SPIN)) spin->OnSpin(pkt.byIndex, pkt.iGameMoney);
}
