#include "network/Channel_Sender.h"

#include "network/NetworkHandler.h"
#include "network/NetworkUI.h"
#include "protocol/C2SMessages.h"
#include "runtime/Shared.h"
#include "shell/ConfigManager.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

Channel_Sender* Channel_Sender::Get() {
    return rt::TaggedComponent<Channel_Sender>(SW_TAG::MANAGER_NETWORK);
}

void Channel_Sender::Send(C2S pktId, const IXBinaryWritable& pkt) {
    NetworkHandler* owner = NetworkHandler::Get();
    if (!owner) {
        DebugUtil::Warning(DebugUtil::SEND, "Send_Packet :: m_channelSocket == null !!!");
        return;
    }
    owner->SendPacket_byChannelSocket(pktId, pkt);
}

std::uint8_t Channel_Sender::LastLoginType() const {
    if (m_sources.lastLoginType) return m_sources.lastLoginType();
    DebugUtil::Warning(DebugUtil::SEND, "Channel_Sender : no source of the last login type");
    return 0;
}

std::string Channel_Sender::PlatformUserId() const {
    if (m_sources.platformUserId) return m_sources.platformUserId();
    DebugUtil::Warning(DebugUtil::SEND, "Channel_Sender : no source of the platform user id");
    return {};
}

ChannelSenderSources::RoomRequest Channel_Sender::RoomRequest() const {
    if (m_sources.roomRequest) return m_sources.roomRequest();
    DebugUtil::Warning(DebugUtil::SEND, "Channel_Sender : no source of the room being set up");
    return {};
}

// --- opening a connection ----------------------------------------------------------------------

void Channel_Sender::ConnectChannel_REQ() {
    NetworkHandler* owner = NetworkHandler::Get();
    ChannelInfo* entry = owner ? owner->Get_ChannelInfo() : nullptr;
    ChannelSocket* channel = owner ? owner->Get_ChannelSocket() : nullptr;
    if (owner && channel && channel->IsClosed()) {
        // A closed connection object is never reused: a new sign-in gets a new one (key 0).
        owner->Initialize();
        channel = owner->Get_ChannelSocket();
    }
    bool connected = false;
    std::string address = entry ? entry->ip : std::string();
    if (entry && channel) {
        DebugUtil::Log(DebugUtil::NET, "START channelSocket.Connect : {0} // {1}", entry->ip, entry->port);
        connected = channel->Connect(entry->ip, entry->port, m_connectTimeout);
    } else {
        DebugUtil::Warning(DebugUtil::NET, "channelSocket.Connect : no server entry or no connection object");
    }
    if (connected) {
        ENCRYPT_KEY_REQ();
        DebugUtil::Log(DebugUtil::NET, "SUCCESS channelSocket.Connect : ");
        return;
    }
    // Nothing waits for the server any more, so neither overlay may stay over the login screen:
    // the user starts the sign-in again from there.
    NetworkUI::CloseLoading();
    NetworkUI::CloseLoadingSmall();
    NetworkUI::ConfirmBox(NetworkUI::Text("Error"), NetworkUI::Text("Server_Socket_Error"));
    DebugUtil::Log(DebugUtil::NET, "FAIL channelSocket.Connect : {0}", address);
}

void Channel_Sender::ENCRYPT_KEY_REQ() {
    CS_ENCRYPT_KEY_REQ pkt;
    ConfigManager* config = ConfigManager::Get();
    if (config && config->mLocalData) {
        pkt.iClientPacketVersion = config->mLocalData->PacketVersion;
    } else {
        DebugUtil::Warning(DebugUtil::SEND,
                           "Channel_Sender : no packaged status record for the packet version");
    }
    Send(C2S::CS_ENCRYPT_KEY_REQ, pkt);
    DebugUtil::Log(DebugUtil::SEND, "CS_ENCRYPTION_KEY_REQ !!!!!!");
}

void Channel_Sender::LOGIN_REQ() {
    CS_LOGIN_REQ pkt;
    pkt.bFlatformType = LastLoginType();
    pkt.szFlatformId = PlatformUserId();
    Send(C2S::CS_LOGIN_REQ, pkt);
}

// --- accounts ----------------------------------------------------------------------------------

void Channel_Sender::MEMBER_REGIST_REQ(const USER_BASIC_INFO& _editInfo) {
    CS_MEMBER_REGIST_REQ pkt;
    pkt.bFlatformType = LastLoginType();
    pkt.szPlatformId = PlatformUserId();
    pkt.szNickname = _editInfo.szNickname;
    pkt.szNationCode = _editInfo.szNationCode;
    pkt.szPicImgUrl = _editInfo.szPicUrl;
    pkt.bAvatarIcon = _editInfo.bAvatarIcon;
    NetworkUI::ShowLoading();
    Send(C2S::CS_MEMBER_REGIST_REQ, pkt);
}

void Channel_Sender::MEMBER_EDIT_REQ(const USER_BASIC_INFO& _editInfo) {
    CS_MEMBER_EDIT_REQ pkt;
    if (m_sources.userUid) {
        pkt.iUid = m_sources.userUid();
    } else {
        DebugUtil::Warning(DebugUtil::SEND, "Channel_Sender : no source of the signed-in account");
    }
    pkt.szNationCode = _editInfo.szNationCode;
    pkt.szPicImgUrl = _editInfo.szPicUrl;
    pkt.bAvatarIcon = _editInfo.bAvatarIcon;
    NetworkUI::ShowLoading();
    Send(C2S::CS_MEMBER_EDIT_REQ, pkt);
}

void Channel_Sender::CS_MY_BUDDY_ID_REGIST(std::uint8_t _platformType, const std::string& _platformId,
                                           const std::string& _picUrl) {
    ::CS_MY_BUDDY_ID_REGIST pkt;
    pkt.byPlatformType = _platformType;
    pkt.szPlatformId = _platformId;
    pkt.szPicImgUrl = _picUrl;
    Send(C2S::CS_MY_BUDDY_ID_REGIST, pkt);
}

void Channel_Sender::CONNECTACCOUNT_REQ(std::uint8_t _platformType, const std::string& _platformId) {
    CS_CONNECTACCOUNT_REQ pkt;
    pkt.byPlatformType = _platformType;
    pkt.strPlatformId = _platformId;
    NetworkUI::ShowLoading();
    Send(C2S::CS_CONNECTACCOUNT_REQ, pkt);
}

// --- rooms -------------------------------------------------------------------------------------

void Channel_Sender::CS_ROOM_MAKE_REQ() {
    const ChannelSenderSources::RoomRequest room = RoomRequest();
    ::CS_ROOM_MAKE_REQ pkt;
    pkt.iBetMoney = room.betIndex;
    pkt.byMaxPlayer = room.maxPlayer;
    pkt.byMyColor = room.myColor;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_ROOM_MAKE_REQ, pkt);
}

void Channel_Sender::CS_ROOM_JOIN_REQ(int _roomCode) {
    ::CS_ROOM_JOIN_REQ pkt;
    pkt.iRoomNumber = _roomCode;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_ROOM_JOIN_REQ, pkt);
}

void Channel_Sender::ROOM_MATCH_REQ() {
    const ChannelSenderSources::RoomRequest room = RoomRequest();
    CS_ROOM_MATCH_REQ pkt;
    pkt.iBetIndex = room.betIndex;
    pkt.byMaxPlayer = room.maxPlayer;
    pkt.byGameMode = room.gameMode;
    pkt.byMyColor = room.myColor;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_ROOM_MATCH_REQ, pkt);
}

void Channel_Sender::ROOM_MATCH_EXIT() {
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_ROOM_EXIT_REQ, CS_ROOM_EXIT_REQ{});
}

void Channel_Sender::CS_ROOM_GAME_START_REQ() {
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_ROOM_GAME_START_REQ, ::CS_ROOM_GAME_START_REQ{});
}

// --- the online match --------------------------------------------------------------------------

void Channel_Sender::GAME_LOAD_FIN() {
    Send(C2S::CS_GAME_LOAD_FIN, CS_GAME_LOAD_FIN{});
}

void Channel_Sender::GAME_GAUGE_ACTION(std::uint8_t waitSec) {
    CS_GAME_GAUGE_ACTION pkt;
    pkt.byWaitSec = waitSec;
    Send(C2S::CS_GAME_GAUGE_ACTION, pkt);
}

void Channel_Sender::GAME_DICE_ROLL(std::uint8_t diceGauge) {
    CS_GAME_DICE_ROLL pkt;
    pkt.byDiceGague = diceGauge;
    Send(C2S::CS_GAME_DICE_ROLL, pkt);
}

void Channel_Sender::GAME_SELECT_MARKER(std::uint8_t markerIndex) {
    CS_GAME_SELECT_MARKER pkt;
    pkt.byMarkerIndex = markerIndex;
    Send(C2S::CS_GAME_SELECT_MARKER, pkt);
}

void Channel_Sender::GAME_TURN_NEXT(std::uint8_t playerOrder, int checkCode) {
    CS_GAME_TURN_NEXT pkt;
    pkt.byPlayerOrder = playerOrder;
    pkt.iCheckCode = checkCode;
    Send(C2S::CS_GAME_TURN_NEXT, pkt);
    if (m_sources.afterTurnNextSent) m_sources.afterTurnNextSent();
}

void Channel_Sender::GAME_DICE_AUTO_ROLL(std::uint8_t isOn) {
    CS_GAME_DICE_AUTO_ROLL pkt;
    pkt.byOnOff = isOn;
    Send(C2S::CS_GAME_DICE_AUTO_ROLL, pkt);
}

void Channel_Sender::ROOM_PLAY_INFO_ALL() {
    if (m_sources.beforeRoomPlayInfoAll) m_sources.beforeRoomPlayInfoAll();
    Send(C2S::CS_ROOM_PLAY_INFO_ALL_REQ, CS_ROOM_PLAY_INFO_ALL{});
}

void Channel_Sender::ROOM_CHAT(std::uint8_t chatType, int target, short index) {
    CS_ROOM_CHAT pkt;
    pkt.byChatType = chatType;
    pkt.iTargetUid = target;
    pkt.sChatContents = index;
    Send(C2S::CS_ROOM_CHAT_REQ, pkt);
}

void Channel_Sender::PLAY_COM_START() {
    Send(C2S::CS_PLAY_COM_START_REQ, CS_PLAY_COM_START{});
}

void Channel_Sender::PLAY_COM_END(std::uint8_t byPlayerCount, std::uint8_t byRank) {
    CS_PLAY_COM_END pkt;
    pkt.byPlayerCount = byPlayerCount;
    pkt.byRank = byRank;
    Send(C2S::CS_PLAY_COM_END_REQ, pkt);
}

// --- buddies -----------------------------------------------------------------------------------

void Channel_Sender::BUDDIES_LIST_REQ() {
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_BUDDIES_LIST_REQ, CS_BUDDIES_LIST_REQ{});
}

void Channel_Sender::BUDDIES_REGIST_REQ(int _targetId) {
    CS_BUDDIES_REGIST_REQ pkt;
    pkt.iTargetUid = _targetId;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_BUDDIES_REGIST_REQ, pkt);
}

void Channel_Sender::BUDDIES_ACCEPT_REQ(int _targetId, std::uint8_t byAccept) {
    CS_BUDDIES_ACCEPT_REQ pkt;
    pkt.iTargetUid = _targetId;
    pkt.byAccept = byAccept;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_BUDDIES_ACCEPT_REQ, pkt);
}

void Channel_Sender::BUDDIES_DELETE_REQ(int _targetId) {
    CS_BUDDIES_DELETE_REQ pkt;
    pkt.iTargetUid = _targetId;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_BUDDIES_DELETE_REQ, pkt);
}

void Channel_Sender::CS_BUDDY_INVITE_REQ(int _targetId, std::uint8_t _platformType,
                                         const std::string& _platformId) {
    ::CS_BUDDY_INVITE_REQ pkt;
    pkt.iTargetUid = _targetId;
    pkt.byPlatformType = _platformType;
    pkt.szPlatformId = _platformId;
    Send(C2S::CS_BUDDY_INVITE_REQ, pkt);
}

// --- lobby and rewards -------------------------------------------------------------------------

void Channel_Sender::LOBBY_ENTER_REQ() {
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_LOBBY_ENTER_REQ, CS_LOBBY_ENTER_REQ{});
}

void Channel_Sender::DAILY_BONUS_REQ(std::uint8_t _showVideo) {
    CS_DAILY_BONUS_REQ pkt;
    pkt.byIsAction = _showVideo;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_DAILY_BONUS_REQ, pkt);
}

void Channel_Sender::ADS_REWARD_REQ(std::uint8_t _byIsCrystal) {
    CS_ADS_REWARD_REQ pkt;
    pkt.byIsCrystal = _byIsCrystal;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_ADS_REWARD_REQ, pkt);
}

void Channel_Sender::SPIN_REQ(std::uint8_t _byIsSpinType) {
    CS_SPIN_REQ pkt;
    pkt.byIsSpinType = _byIsSpinType;
    NetworkUI::ShowLoadingSmall();
    Send(C2S::CS_SPIN_REQ, pkt);
}
