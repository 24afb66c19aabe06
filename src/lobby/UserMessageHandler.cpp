#include "lobby/UserMessageHandler.h"

#include "engine/IngameManager.h"
#include "lobby/LoginState.h"
#include "lobby/Scene_Login.h"
#include "lobby/UIPopup_Option.h"
#include "match_ui/IngameUIHandler.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "platform/PlatformHost.h"
#include "platform/SocialArchieveManager.h"
#include "platform/SocialServiceManager.h"
#include "shell/DebugUtil.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "shell/SceneControlManager.h"
#include "shell/StringUtil.h"
#include "ui/ServerErrorText.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

// Without a message box handler the text goes to the log as a warning, so the error still leaves a
// trace.
void Box(const std::string& title, const std::string& message) {
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get()) {
        box->SetConfirmBox(title, message);
        return;
    }
    DebugUtil::Warning("{0} : {1}", title, message);
}

void CloseSmall() {
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->CloseLoadingPopup_Small();
}
void CloseLarge() {
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->CloseLoadingPopup();
}

// The level, experience and online win counts a message reports for the user.
template <class Msg>
void TakeLevelAndOnlineCounts(MainUserDataInfo& user, const Msg& m) {
    // The level is held in two places and both are written together: SyncMatchUser reads m_level,
    // while m_basicInfo keeps its own copy. The template serves SC_USER_GAME_INFO and
    // SC_GAME_PLAYER_FINISH, which share these field names.
    user.m_level = m.sLevel;
    user.m_basicInfo.iLevel = m.sLevel;
    user.m_exp = m.iExp;
    user.m_expMinThisLevel = m.iExpMinThisLevel;
    user.m_expMaxThisLevel = m.iExpMaxThisLevel;
    user.iWinCount = m.iWinCount;
    user.iLoseCount = m.iLoseCount;
}

// The server accepted the id: a typed desktop id is stored only now, so a mistyped one that
// was never an account is not the next start's.
void KeepAcceptedId() {
    PlatformManager* platform = PlatformManager::Get();
    if (!platform || platform->m_signInType != PLATFORM_LOGINTYPE::PC_ID) return;
    platform->SetLastLoginPlatformType(PLATFORM_LOGINTYPE::PC_ID);
    if (OptionManager* options = OptionManager::Get()) options->SetLastLoginPCID(platform->m_platformUserID);
}

void SignedIn(const USER_BASIC_INFO& record) {
    NetworkHandler* network = NetworkHandler::Get();
    const bool resumed = network && network->Resuming();
    if (network) {
        network->SetSignedIn(true);
        network->EndResume(true);
    }
    if (MainUserDataInfo* user = MainUserDataInfo::Get()) {
        // Another account than the last in this run: its lobby asks for its own entry (the day's
        // bonus, the free counts) and no match of the other one is rejoined.
        if (user->m_basicInfo.iUid != record.iUid) {
            user->receiveLobbyInfo = false;
            user->ClearRejoinInfo();
        }
        user->m_basicInfo = record;
        user->m_level = record.iLevel;
    }
    KeepAcceptedId();
    UserMessageHandler::SyncMatchUser();
    // What the adapters kept for a signed-in session goes out now (the social id's registration).
    PlatformHost::Get().SignedIn();
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::CONNECT_ACCOUNT);
    // A computer match's result that waited for the connection.
    if (Channel_Sender* sender = Channel_Sender::Get()) sender->SendHeld();
    const SCENE_TYPE scene = SceneControlManager::Get().CurrentSceneType();
    if (resumed && scene != SCENE_TYPE::Scene_Login && scene != SCENE_TYPE::Scene_Init) {
        // Signed in again by itself after a drop: the player stays where it is. An online match
        // the drop cut goes on from the lobby, which asks the server for the match to rejoin.
        if (IngameManager::Exists() && scene != SCENE_TYPE::Scene_Lobby) {
            const RoomInfo* room = IngameManager::Get().GetRoomInfo();
            if (room && !IngameVariables::IsLocalType(room->type))
                SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Lobby);
        }
        if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->RefreshPlayerInfo();
        // The lobby's counts as the server has them now.
        if (scene == SCENE_TYPE::Scene_Lobby)
            if (Channel_Sender* sender = Channel_Sender::Get()) sender->LOBBY_ENTER_REQ();
        return;
    }
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Lobby);
}

Scene_Login* LoginScene() {
    return dynamic_cast<Scene_Login*>(SceneControlManager::Get().m_curScene());
}

}  // namespace

void UserMessageHandler::Start() {
    Channel_Receiver* receiver = Channel_Receiver::Get();
    if (!receiver) {
        DebugUtil::Warning("UserMessageHandler : no Channel_Receiver; the account is not followed");
        return;
    }
    // This object has several handler bases, so each cast selects the base pointer that is
    // registered. OnDestroy has to remove the same six pointers; a handler added here needs its
    // counterpart there.
    receiver->AddHandler(static_cast<IChannelLoginHandler*>(this));
    receiver->AddHandler(static_cast<IChannelUserHandler*>(this));
    receiver->AddHandler(static_cast<IChannelProfileHandler*>(this));
    receiver->AddHandler(static_cast<IChannelRewardHandler*>(this));
    receiver->AddHandler(static_cast<IChannelMatchHandler*>(this));
    receiver->AddHandler(static_cast<IChannelRoomHandler*>(&m_seat));
    // Stays false when Start found no receiver, so OnDestroy does not try to remove handlers that
    // were not added.
    m_registered = true;
}

void UserMessageHandler::OnDestroy() {
    if (!m_registered) return;
    // The receiver is looked up again because it may be gone by now. If it still exists, its
    // pointers to this object and to the m_seat member must go before both are destroyed.
    if (Channel_Receiver* receiver = Channel_Receiver::Get()) {
        receiver->RemoveHandler(static_cast<IChannelLoginHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelUserHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelProfileHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelRewardHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelMatchHandler*>(this));
        receiver->RemoveHandler(static_cast<IChannelRoomHandler*>(&m_seat));
    }
}

void UserMessageHandler::SyncMatchUser() {
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    USER_INFO_RECORD& me = RoomManager::Get().m_myInfo;
    const USER_BASIC_INFO& b = user->m_basicInfo;
    me.iUid = b.iUid;
    me.szNickname = b.szNickname;
    me.szNationCode = b.szNationCode;
    me.szPicUrl = b.szPicUrl;
    me.bAvatarIcon = b.bAvatarIcon;
    // Taken from m_level rather than from the basic record, and narrowed to 16 bits, so levels
    // above 32767 do not fit.
    me.iLevel = static_cast<std::int16_t>(user->m_level);
    me.iGameMoney = b.iGameMoney;
    me.iCash = b.iCash;
    me.iWinCount = user->iWinCount;
    me.iLoseCount = user->iLoseCount;
    me.iWinCountAi = user->iWinCountAI;
    me.iLoseCountAi = user->iLoseCountAI;
}

void UserMessageHandler::HandlePacket(const SC_LOGIN_RES& pkt) {
    CloseSmall();
    DebugUtil::Log(DebugUtil::RECV, "SC_LOGIN_RES : {0}", pkt.sErrorCode);
    if (pkt.sErrorCode == 0) {
        SignedIn(pkt.userBasicInfo);
        return;
    }
    NetworkHandler* network = NetworkHandler::Get();
    const bool resumed = network && network->Resuming();
    if (pkt.sErrorCode == 1) {
        if (network) network->EndResume(true);
        // No account for this id yet: the profile registers one. Connected again under a profile
        // being filled in, the popup stays as the user left it.
        if (MainUserDataInfo* user = MainUserDataInfo::Get(); user && !resumed) {
            // Nobody is signed in: an account of before (a switch in this run) is not this one's.
            user->m_basicInfo = USER_BASIC_INFO{};
            user->m_basicInfo.szNationCode = "UN";
        }
        UIPopupHandler* popups = UIPopupHandler::Get();
        if (popups && !(resumed && popups->GetOpenPopup(POPUP_TYPE::SET_PROFILE)))
            popups->OpenPopup(POPUP_TYPE::SET_PROFILE);
        return;
    }
    if (resumed) {
        // Refused on the way back in: the one box of a lost connection.
        network->UI().ResumeFailed();
        return;
    }
    Box(ui::Txt("Error", "Error"), ui::ServerErrorText(pkt.sErrorCode));
    // The user stays on the login scene and may try again from its controls.
    if (auto* login = LoginScene())
        if (auto* state =
                dynamic_cast<LoginState*>(login->m_states[std::size_t(Scene_Login::LOGINSTATE::LOGIN)]))
            state->ShowSignInControls();
}

void UserMessageHandler::HandlePacket(const SC_MEMBER_REGIST_RES& pkt) {
    CloseLarge();
    DebugUtil::Log(DebugUtil::RECV, "SC_MEMBER_REGIST_RES : {0}", pkt.sErrorCode);
    if (pkt.sErrorCode == 0) {
        if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::SET_PROFILE);
        SignedIn(pkt.userBasicInfo);
        return;
    }
    if (pkt.sErrorCode == 1) {
        Box(ui::Txt("Error", "Error"), ui::Txt("NickName_Duplicate", "That nickname is taken."));
        return;
    }
    Box(ui::Txt("Error", "Error"), ui::ServerErrorText(pkt.sErrorCode));
}

void UserMessageHandler::HandlePacket(const SC_CONNECTACCOUNT_RES& pkt) {
    CloseLarge();
    if (pkt.sErrorCode != 0) {
        Box(ui::Txt("Error", "Error"), ui::ServerErrorText(pkt.sErrorCode));
        return;
    }
    // Signed in again with the linked account from the login scene, out of the kits first.
    UIPopup_Option::SignOutEverywhere();
    if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->isReLoginReq = true;
    SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Login);
}

void UserMessageHandler::HandlePacket(const SC_USER_GAME_INFO& pkt) {
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    TakeLevelAndOnlineCounts(*user, pkt);
    // Unlike a finish packet, this one also carries the counts against the computer, so all four
    // counts are stored before the match's record is synced.
    user->iWinCountAI = pkt.iWinCountAI;
    user->iLoseCountAI = pkt.iLoseCountAI;
    SyncMatchUser();
    user->RefreshPlayerInfo();
}

void UserMessageHandler::HandlePacket(const SC_USER_MONEY_INFO& pkt) {
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    // The balances go into the user model first, since SyncMatchUser copies from there and takes
    // nothing from the packet.
    user->SetAssetInfo(pkt.iGameMoney, pkt.iCash);
    SyncMatchUser();
}

void UserMessageHandler::HandlePacket(const SC_ROOM_REJOIN_INFO& pkt) {
    if (MainUserDataInfo* user = MainUserDataInfo::Get()) user->SetRejoinInfo(pkt);
}

void UserMessageHandler::HandlePacket(const SC_MEMBER_EDIT_RES& pkt) {
    CloseLarge();
    if (pkt.sErrorCode == 1) {
        Box(ui::Txt("Error", "Error"), ui::Txt("NickName_Duplicate", "That nickname is taken."));
        return;
    }
    if (pkt.sErrorCode != 0) {
        Box(ui::Txt("Error", "Error"), ui::ServerErrorText(pkt.sErrorCode));
        return;
    }
    // Saved: the editor closes, as after a registration.
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(POPUP_TYPE::SET_PROFILE);
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    user->m_basicInfo = pkt.userBasicInfo;
    SyncMatchUser();
    user->UserPhotoComplete();
}

void UserMessageHandler::HandlePacket(const SC_LOBBY_ENTER_RES& pkt) {
    CloseSmall();
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    // The two ads counts are the ones UIStore_Tab displays. No SyncMatchUser follows, because none
    // of these fields is copied into the match's record.
    user->m_maxBuddyCount = pkt.sMaxBuddiesCount;
    user->m_adsEnableCount = pkt.byAdsFreeCount;
    user->m_adsNextWaitSec = float(pkt.iAdsNextWaitSec);
    user->m_adsCrystalEnableCount = pkt.byAdsCrystalFreeCount;
    user->m_adsCrystalNextWaitSec = float(pkt.iAdsCrystalNextWaitSec);
    user->m_spinEnableCount = pkt.bySpinFreeCount;
    user->m_spinNextWaitSec = float(pkt.iSpinNextWaitSec);
    user->m_spinAdsEnableCount = pkt.bySpinAdsCount;
    user->m_spinAdsNextWaitSec = float(pkt.iSpinAdsNextWaitSec);
    user->RefreshPlayerInfo();
}

void UserMessageHandler::HandlePacket(const SC_PLAY_COM_END_RES& pkt) {
    // A failed result is dropped without a message, leaving counts, money and score untouched.
    if (pkt.sErrorCode != 0) return;
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    user->iWinCountAI = pkt.iWinCountAI;
    user->iLoseCountAI = pkt.iLoseCountAI;
    user->m_basicInfo.iGameMoney = pkt.iGameMoney;
    SyncMatchUser();
    user->RefreshPlayerInfo();
    // After the win counts are stored: the leaderboard and the computer-win achievements.
    SocialServiceManager::Get().ReportScore(pkt.iScore);
    SocialArchieveManager::Get().CheckUpload_VsAI();
}

void UserMessageHandler::RoomSeat::HandlePacket(const SC_ROOM_INFO_SND& pkt) {
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    // Cleared before anything else, so a report that does not list the user, or that comes while
    // there is no user model, leaves -1 and not the seat of an earlier room.
    myPlayerOrder = -1;
    if (!user) return;
    // If the user's uid is 12 and the list holds uid 11 with order 0 and uid 12 with order 1, the
    // result is 1. Were a uid listed twice, the later entry would win.
    for (const MATCHINGROOM_USER_INFO& seat : pkt.lstPlayerInfos)
        if (seat.iUid == user->m_basicInfo.iUid) myPlayerOrder = seat.byPlayerOrder;
}

void UserMessageHandler::HandlePacket(const SC_GAME_PLAYER_FINISH& pkt) {
    // Other seats' finishes carry their own counts, not the user's.
    if (m_seat.myPlayerOrder < 0 || pkt.byPlayerOrder != m_seat.myPlayerOrder) return;
    MainUserDataInfo* user = MainUserDataInfo::Get();
    if (!user) return;
    // A new level is shown with the result, before the model takes it.
    if (pkt.sLevel != user->m_level)
        if (IngameUIHandler* screen = IngameUIHandler::Get())
            screen->SetLevelUpData(pkt.sLevel, pkt.iRewardExp);
    TakeLevelAndOnlineCounts(*user, pkt);
    SyncMatchUser();
    // After the win counts are stored: the online-win achievements and the leaderboard.
    SocialArchieveManager::Get().CheckUpload_VsPlayer();
    SocialServiceManager::Get().ReportScore(pkt.iScore);
}
