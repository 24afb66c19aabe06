#include "match_ui/RoomMessageHandler.h"

#include "engine/IngamePacketManager.h"
#include "match_ui/MatchUIBuilder.h"
#include "match_ui/RoomManager.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/EnumUtil.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"
#include "shell/StringUtil.h"
#include "ui/ServerErrorText.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

// The handlers of request answers call this before they look at the error code, so the loading
// popup goes away on failure too.
void CloseSmallLoading() {
    if (UIHandler_LoadingPopup* loading = UIHandler_LoadingPopup::Get()) loading->CloseLoadingPopup_Small();
}

void Close(POPUP_TYPE type) {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(type);
}

void Open(POPUP_TYPE type) {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->OpenPopup(type);
}

// What a refused room request means to the user; a code without a text shows as its number.
std::string RoomErrorText(int code) {
    switch (code) {
        case 40:
            return ui::Txt("room_Error40", "That stake is not offered.");
        case 41:
            return ui::Txt("room_Error41", "A room has 2 or 4 seats.");
        case 42:
            return ui::Txt("room_Error42", "That game mode is not offered.");
        case 43:
            return ui::Txt("room_Error43", "You do not have enough coins for that stake.");
        case 44:
            return ui::Txt("room_Error44", "You are already in a room.");
        case 45:
            return ui::Txt("room_Error45", "That room no longer exists.");
        case 46:
            return ui::Txt("room_Error46", "That room is full.");
        case 47:
            return ui::Txt("room_Error47", "That game has already begun.");
        case 48:
            return ui::Txt("room_Error48", "You are not in a room.");
        case 49:
            return ui::Txt("room_Error49", "Only the host can start the game.");
        case 50:
            return ui::Txt("room_Error50", "At least two players are needed to start.");
        case 51:
            return ui::Txt("room_Error51", "The stakes could not be taken.");
        default:
            return ui::ServerErrorText(code);
    }
}

void ErrorBox(const char* what, int code) {
    DebugUtil::Log(DebugUtil::RECV, "{0} : {1}", what, code);
    if (UIHandler_MsgBox* box = UIHandler_MsgBox::Get())
        box->SetConfirmBox(ui::Txt("Alert", "Notice"), RoomErrorText(code));
}

// The room and match refusals this handler tells apart (the server's numbers).
constexpr int Code47_RoomStarted = 47;
constexpr int Code60_NotInMatch = 60;
constexpr int Code68_MatchOver = 68;

// Every value except Friend counts as Online, so a server message cannot start a Local match.
IngameVariables::GameType GameTypeOf(int byGameType) {
    return byGameType == static_cast<int>(IngameVariables::GameType::Friend)
               ? IngameVariables::GameType::Friend
               : IngameVariables::GameType::Online;
}

}  // namespace

void RoomMessageHandler::Start() {
    if (Channel_Receiver* receiver = Channel_Receiver::Get()) {
        receiver->AddHandler(static_cast<IChannelRoomHandler*>(this));
        // Remembered so that OnDestroy removes the handler only if it was added.
        m_registered = true;
    }
    // Called only for its effect of creating the queue; the result is not needed here.
    IngamePacketManager::Get();
    if (Channel_Sender* sender = Channel_Sender::Get()) {
        // The sender calls this when it needs the room choices, so it reads the values of that
        // moment. It captures nothing from this component and so stays valid after the component
        // is destroyed.
        sender->m_sources.roomRequest = [] {
            RoomManager& room = RoomManager::Get();
            ChannelSenderSources::RoomRequest req;
            req.betIndex = room.GetBetMoneyInfo().Index;
            req.maxPlayer = room.m_maxPlayer;
            req.gameMode = static_cast<std::uint8_t>(room.m_gameMode);
            req.myColor = static_cast<std::uint8_t>(room.m_playerColor);
            return req;
        };
    }
}

// The receiver is looked up again, as it may already be gone at shutdown.
void RoomMessageHandler::OnDestroy() {
    if (m_registered)
        if (Channel_Receiver* receiver = Channel_Receiver::Get())
            receiver->RemoveHandler(static_cast<IChannelRoomHandler*>(this));
}

void RoomMessageHandler::HandlePacket(const SC_ROOM_MAKE_RES& pkt) {
    CloseSmallLoading();
    if (pkt.sErrorCode != 0) return ErrorBox("ERROR SC_ROOM_MAKE_RES", pkt.sErrorCode);
    RoomManager::Get().LeftRoom();  // a new room: its report follows
    Close(POPUP_TYPE::FRIENDGAME_STEP_01);
    Open(POPUP_TYPE::FRIENDGAME_STEP_02);
}

void RoomMessageHandler::HandlePacket(const SC_ROOM_JOIN_RES& pkt) {
    CloseSmallLoading();
    if (pkt.sErrorCode != 0) return ErrorBox("ERROR SC_ROOM_JOIN_RES", pkt.sErrorCode);
    // The room is someone else's: its stake shows once its report arrives.
    RoomManager::Get().LeftRoom();
    Open(POPUP_TYPE::FRIENDGAME_STEP_02);
}

void RoomMessageHandler::HandlePacket(const SC_ROOM_MATCH_RES& pkt) {
    CloseSmallLoading();
    if (pkt.sErrorCode != 0) return ErrorBox("ERROR SC_ROOM_MATCH_RES", pkt.sErrorCode);
    RoomManager::Get().LeftRoom();
    Open(POPUP_TYPE::MATCHING_MULTIPLAYER);
}

void RoomMessageHandler::HandlePacket(const SC_ROOM_MATCH_EXIT_RES& pkt) {
    CloseSmallLoading();
    Close(POPUP_TYPE::MATCHING_MULTIPLAYER);
    Close(POPUP_TYPE::FRIENDGAME_STEP_02);
    RoomManager& room = RoomManager::Get();
    const bool crossed = room.m_exitRequested && room.m_gameStarted;
    room.LeftRoom();
    if (!crossed) return;
    // The Back tap crossed the room's start, and the match scene is already loading.
    if (pkt.sErrorCode == 0) {
        // The server let the user go before the match began for them: back to the lobby, with
        // nothing of that match left in the queue.
        DebugUtil::Log("The room started as the user left it: back to the lobby");
        IngamePacketManager::Get().ClearQueue();
        if (rt::Runtime* runtime = rt::Runtime::Current();
            runtime && runtime->HasScene(EnumUtil::Name(SCENE_TYPE::Scene_Lobby)))
            SceneControlManager::Get().ChangeScene(SCENE_TYPE::Scene_Lobby);
        return;
    }
    // Refused: the match had begun for the user, who plays on in it.
    DebugUtil::Log(DebugUtil::RECV, "SC_ROOM_MATCH_EXIT_RES : {0}; the match goes on", pkt.sErrorCode);
}

void RoomMessageHandler::HandlePacket(const SC_ROOM_GAME_START_ERR& pkt) {
    CloseSmallLoading();
    // The room's match is already running (a late Play): its start is on its way.
    if (pkt.sErrorCode == Code47_RoomStarted) return;
    // Any other refusal takes everyone out of the room on the server (a guest left at that
    // moment, a stake could not be taken): the popups go, so that client and server agree.
    Close(POPUP_TYPE::MATCHING_MULTIPLAYER);
    Close(POPUP_TYPE::FRIENDGAME_STEP_02);
    RoomManager::Get().LeftRoom();
    if (pkt.sErrorCode != 0) ErrorBox("ERROR SC_ROOM_GAME_START_ERR", pkt.sErrorCode);
}

void RoomMessageHandler::HandlePacket(const SC_PACK_ERROR_CODE& pkt) {
    IngamePacketManager& queue = IngamePacketManager::Get();
    if (!queue.RejoinPending()) return;
    if (pkt.sErrorCode != Code60_NotInMatch && pkt.sErrorCode != Code68_MatchOver) return;
    DebugUtil::Log("The match to rejoin is over ({0}): the rejoin is forgotten", pkt.sErrorCode);
    queue.RejoinRefused();
    CloseSmallLoading();
}

void RoomMessageHandler::HandlePacket(const SC_ROOM_INFO_SND& pkt) {
    RoomManager& room = RoomManager::Get();
    room.m_roomNumber = pkt.iRoomNumber;
    room.m_hostId = pkt.iHostUid;
    // The room's own stake and mode, so the match and the popups show what the room is; the
    // user's own choices stay for the next match (a joined friend room is someone else's).
    if (const Table_BetMoney* table = Table_BetMoney::Get())
        if (const auto* bet = table->GetBetMoneyInfo(pkt.iBetIndex)) room.m_roomBetMoneyInfo = *bet;
    room.m_roomGameMode = pkt.byGameMode == 1 ? MULTI_GAMEMODE::POPULAR : MULTI_GAMEMODE::CLASSIC;
    room.RefreshPlayerInfo(pkt.lstPlayers, pkt.lstPlayerInfos, pkt.lstRewards);
}

void RoomMessageHandler::HandlePacket(const SC_ROOM_GAME_START& pkt) {
    // A Back tap may be on its way, or come before the scene loads: the exit's answer decides
    // whether the user stays in this match.
    RoomManager::Get().m_gameStarted = true;
    IngamePacketManager& queue = IngamePacketManager::Get();
    queue.ClearQueue();
    queue.UpdateLock();  // events wait for the match scene
    RoomManager::Get().StartGame(GameTypeOf(pkt.byGameType), pkt.zoneInfoList);
}

// Brings the user back into a running match. The room report must have come first, and so must
// SC_ROOM_REJOIN_INFO if its colour is to count, because StartGame reads both.
void RoomMessageHandler::HandlePacket(const SC_ROOM_PLAY_INFO& pkt) {
    RoomManager& room = RoomManager::Get();
    room.m_roomNumber = pkt.iRoomNumber;
    room.m_hostId = -1;
    // Without players there is no match to build, so it stops here, but packets are still let
    // through again, as at the end of the normal path.
    if (room.m_lstPlayers.empty()) {
        DebugUtil::Error("SC_ROOM_PLAY_INFO for room {0} without the room's players", pkt.iRoomNumber);
        IngamePacketManager::Get().UnignorePacket();
        return;
    }
    IngamePacketManager& queue = IngamePacketManager::Get();
    queue.ClearQueue();
    queue.UpdateLock();
    room.StartGame(GameTypeOf(pkt.byGameType), pkt.zoneInfoList);
    // The play state is kept in the queue for the match, whose scene has only just been requested.
    queue.SetRejoinPlayInfo(pkt);
    queue.UnignorePacket();
}

void RoomMessageHandler::HandlePacket(const SC_ROOM_REJOIN_INFO& pkt) {
    // The remainder keeps the colour within the four that exist: 5 becomes 1, red.
    RoomManager::Get().m_playerColor = static_cast<PLAYER_COLOR>(pkt.byMyColor % 4);
}

// Updates the signed-in user's record in the room's player list. No redraw is flagged, since the
// room slots show the picture, name and level but no coins.
void RoomMessageHandler::HandlePacket(const SC_USER_MONEY_INFO& pkt) {
    RoomManager& room = RoomManager::Get();
    const MainUserDataInfo* user = MainUserDataInfo::Get();
    const int uid = user ? user->m_basicInfo.iUid : room.m_myInfo.iUid;
    for (USER_INFO_RECORD& p : room.m_lstPlayers) {
        if (p.iUid != uid) continue;
        p.iGameMoney = pkt.iGameMoney;
        p.iCash = pkt.iCash;
    }
}
