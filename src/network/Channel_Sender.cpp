#include "network/Channel_Sender.h"

#include "network/NetworkHandler.h"
#include "protocol/C2SMessages.h"
#include "runtime/Shared.h"
#include "runtime/WeakRef.h"
#include "shell/ConfigManager.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

Channel_Sender* Channel_Sender::Get() {
    return rt::TaggedComponent<Channel_Sender>(SW_TAG::MANAGER_NETWORK);
}

void Channel_Sender::SendPacket(C2S pktId, const IXBinaryWritable& pkt) {
    // The listener comes first, so it hears of a request even when there is no owner to send it.
    if (m_sentListener) m_sentListener(pktId, pkt);
    NetworkHandler* owner = NetworkHandler::Get();
    if (!owner) {
        DebugUtil::Warning(DebugUtil::SEND, "Send_Packet :: m_channelSocket == null !!!");
        return;
    }
    owner->SendPacket_byChannelSocket(pktId, pkt);
}

// The owner is looked up on each call; without one, the silent interface lets callers use the
// result without a null check.
INetworkUI& Channel_Sender::UI() {
    if (NetworkHandler* owner = NetworkHandler::Get()) return owner->UI();
    return m_silentUI;
}

std::uint8_t Channel_Sender::LastLoginType() const {
    // A missing source is not an error for the caller: the request still goes out, with type 0.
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
    // All the room values come from one call, so they belong to the same moment; without a source
    // they are all 0.
    if (m_sources.roomRequest) return m_sources.roomRequest();
    DebugUtil::Warning(DebugUtil::SEND, "Channel_Sender : no source of the room being set up");
    return {};
}

// --- opening a connection ----------------------------------------------------------------------

void Channel_Sender::ConnectChannel_REQ() {
    NetworkHandler* owner = NetworkHandler::Get();
    // Without an owner both pointers stay null, and the check further down reports that as a
    // failed connect.
    ChannelInfo* entry = owner ? owner->Get_ChannelInfo() : nullptr;
    ChannelSocket* channel = owner ? owner->Get_ChannelSocket() : nullptr;
    // A connection object that is neither closed nor connected skips this step and is used as it
    // stands.
    if (owner && channel && (channel->IsClosed() || channel->IsConnected())) {
        // A connection object is never reused: a new sign-in gets a new one (key 0). One still
        // open after a refused login is closed first; its key exchange is spent.
        if (channel->IsConnected()) owner->Close_Socket();
        owner->Initialize();
        // Initialize puts a new connection object in place, so the pointer taken earlier must not
        // be used any more.
        channel = owner->Get_ChannelSocket();
    }
    if (!entry || !channel) {
        DebugUtil::Warning(DebugUtil::NET, "channelSocket.Connect : no server entry or no connection object");
        // Goes through the same failure path as a refused connect, so the user gets the same box;
        // without an entry the logged address is empty.
        ConnectFinished(false, entry ? entry->ip : std::string());
        return;
    }
    DebugUtil::Log(DebugUtil::NET, "START channelSocket.Connect : {0} // {1}", entry->ip, entry->port);
    // The frames go on while connecting, so the overlay shown for the sign-in draws meanwhile.
    channel->BeginConnect(
        entry->ip, entry->port, m_connectTimeout,
        [self = rt::WeakRef<Channel_Sender>(this), address = entry->ip](ChannelSocket& connected, bool ok) {
            // This runs from a later poll. The weak reference and the copied address keep it
            // independent of whether this component or the server entry still exists by then.
            Channel_Sender* sender = self.Get();
            NetworkHandler* network = NetworkHandler::Get();
            // A connection replaced meanwhile belongs to no sign-in any more.
            if (!sender || sender->IsDestroyed() || !network || network->Get_ChannelSocket() != &connected)
                return;
            sender->ConnectFinished(ok, address);
        });
}

void Channel_Sender::ConnectFinished(bool connected, const std::string& address) {
    if (connected) {
        ENCRYPT_KEY_REQ();
        DebugUtil::Log(DebugUtil::NET, "SUCCESS channelSocket.Connect : ");
        return;
    }
    // Nothing waits for the server any more, so neither overlay may stay over the login screen:
    // the user starts the sign-in again from there.
    UI().CloseLoading();
    UI().CloseLoadingSmall();
    if (NetworkHandler* network = NetworkHandler::Get(); network && network->Resuming()) {
        DebugUtil::Log(DebugUtil::NET, "FAIL channelSocket.Connect again : {0}", address);
        UI().ResumeFailed();
        return;
    }
    UI().ConfirmBox(UI().Text("Error"), UI().Text("Server_Socket_Error"), nullptr);
    DebugUtil::Log(DebugUtil::NET, "FAIL channelSocket.Connect : {0}", address);
}

void Channel_Sender::ENCRYPT_KEY_REQ() {
    CS_ENCRYPT_KEY_REQ pkt;
    ConfigManager* config = ConfigManager::Get();
    // Without the record the request still goes out, carrying the version that the packet type
    // starts with.
    if (config && config->mLocalData) {
        pkt.iClientPacketVersion = config->mLocalData->PacketVersion;
    } else {
        DebugUtil::Warning(DebugUtil::SEND,
                           "Channel_Sender : no packaged status record for the packet version");
    }
    Send(pkt);
    DebugUtil::Log(DebugUtil::SEND, "CS_ENCRYPTION_KEY_REQ !!!!!!");
}

// Called by Channel_Receiver once the key is set. Sent earlier, the body would go out under key 0,
// which the server no longer expects after the exchange.
void Channel_Sender::LOGIN_REQ() {
    CS_LOGIN_REQ pkt;
    pkt.bFlatformType = LastLoginType();
    pkt.szFlatformId = PlatformUserId();
    Send(pkt);
}

// --- accounts ----------------------------------------------------------------------------------

void Channel_Sender::MEMBER_REGIST_REQ(const USER_BASIC_INFO& _editInfo) {
    CS_MEMBER_REGIST_REQ pkt;
    // The identity comes from the platform sign-in, not from the caller; _editInfo supplies only
    // the profile fields.
    pkt.bFlatformType = LastLoginType();
    pkt.szPlatformId = PlatformUserId();
    pkt.szNickname = _editInfo.szNickname;
    pkt.szNationCode = _editInfo.szNationCode;
    pkt.szPicImgUrl = _editInfo.szPicUrl;
    pkt.bAvatarIcon = _editInfo.bAvatarIcon;
    // The large overlay, because the route of SC_MEMBER_REGIST_RES hides the large one; the small
    // one would stay up if no component took the answer.
    UI().ShowLoading();
    Send(pkt);
}

// Unlike the registration, this names the account by its uid and does not send the nickname, so a
// change to szNickname has no effect here.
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
    UI().ShowLoading();
    Send(pkt);
}

// The method has the name of its packet type, so the body needs the leading :: to reach the type.
// The same holds for the other methods named CS_. No overlay is shown.
void Channel_Sender::CS_MY_BUDDY_ID_REGIST(std::uint8_t _platformType, const std::string& _platformId,
                                           const std::string& _picUrl) {
    ::CS_MY_BUDDY_ID_REGIST pkt;
    pkt.byPlatformType = _platformType;
    pkt.szPlatformId = _platformId;
    pkt.szPicImgUrl = _picUrl;
    Send(pkt);
}

// The platform type and id come from the caller; the stored login type and platform id in
// m_sources are not consulted.
void Channel_Sender::CONNECTACCOUNT_REQ(std::uint8_t _platformType, const std::string& _platformId) {
    CS_CONNECTACCOUNT_REQ pkt;
    pkt.byPlatformType = _platformType;
    pkt.strPlatformId = _platformId;
    UI().ShowLoading();
    Send(pkt);
}

// --- rooms -------------------------------------------------------------------------------------

void Channel_Sender::CS_ROOM_MAKE_REQ() {
    const ChannelSenderSources::RoomRequest room = RoomRequest();
    ::CS_ROOM_MAKE_REQ pkt;
    // The field carries the row index, not an amount: betIndex 3 goes out as 3. The game mode from
    // RoomRequest is not part of this packet.
    pkt.iBetMoney = room.betIndex;
    pkt.byMaxPlayer = room.maxPlayer;
    pkt.byMyColor = room.myColor;
    UI().ShowLoadingSmall();
    Send(pkt);
}

void Channel_Sender::CS_ROOM_JOIN_REQ(int _roomCode) {
    ::CS_ROOM_JOIN_REQ pkt;
    // The room code is passed on unchecked.
    pkt.iRoomNumber = _roomCode;
    UI().ShowLoadingSmall();
    Send(pkt);
}

void Channel_Sender::ROOM_MATCH_REQ() {
    const ChannelSenderSources::RoomRequest room = RoomRequest();
    CS_ROOM_MATCH_REQ pkt;
    pkt.iBetIndex = room.betIndex;
    pkt.byMaxPlayer = room.maxPlayer;
    // Matching sends the game mode as well, which making a room does not.
    pkt.byGameMode = room.gameMode;
    pkt.byMyColor = room.myColor;
    UI().ShowLoadingSmall();
    Send(pkt);
}

void Channel_Sender::ROOM_MATCH_EXIT() {
    UI().ShowLoadingSmall();
    Send(CS_ROOM_EXIT_REQ{});
}

void Channel_Sender::CS_ROOM_GAME_START_REQ() {
    // Both SC_ROOM_GAME_START and SC_ROOM_GAME_START_ERR have routes that hide the small overlay,
    // so it suits either outcome.
    UI().ShowLoadingSmall();
    Send(::CS_ROOM_GAME_START_REQ{});
}

// --- the online match --------------------------------------------------------------------------

void Channel_Sender::GAME_LOAD_FIN() {
    // The requests of the online match show no overlay, and the routes of the match messages hide
    // none, so play stays visible while an answer is on its way.
    Send(CS_GAME_LOAD_FIN{});
}

void Channel_Sender::GAME_GAUGE_ACTION(std::uint8_t waitSec) {
    CS_GAME_GAUGE_ACTION pkt;
    pkt.byWaitSec = waitSec;
    Send(pkt);
}

void Channel_Sender::GAME_DICE_ROLL(std::uint8_t diceGauge) {
    CS_GAME_DICE_ROLL pkt;
    pkt.byDiceGague = diceGauge;
    Send(pkt);
}

void Channel_Sender::GAME_SELECT_MARKER(std::uint8_t markerIndex) {
    CS_GAME_SELECT_MARKER pkt;
    pkt.byMarkerIndex = markerIndex;
    Send(pkt);
}

// Sends the turn's order and check code as given, then lets the event queue go on.
void Channel_Sender::GAME_TURN_NEXT(std::uint8_t playerOrder, int checkCode) {
    CS_GAME_TURN_NEXT pkt;
    pkt.byPlayerOrder = playerOrder;
    pkt.iCheckCode = checkCode;
    Send(pkt);
    // Called after the send, so that events released by the unlocking cannot put their own
    // requests ahead of this one. It runs even if SendPacket found no owner, since that reports no
    // failure to its caller.
    if (m_sources.afterTurnNextSent) m_sources.afterTurnNextSent();
}

void Channel_Sender::GAME_DICE_AUTO_ROLL(std::uint8_t isOn) {
    CS_GAME_DICE_AUTO_ROLL pkt;
    pkt.byOnOff = isOn;
    Send(pkt);
}

void Channel_Sender::ROOM_PLAY_INFO_ALL() {
    // Dropping has to begin before the request leaves; otherwise the queue could still take in
    // events between the request and the start of dropping.
    if (m_sources.beforeRoomPlayInfoAll) m_sources.beforeRoomPlayInfoAll();
    Send(CS_ROOM_PLAY_INFO_ALL{});
}

void Channel_Sender::ROOM_CHAT(std::uint8_t chatType, int target, short index) {
    CS_ROOM_CHAT pkt;
    pkt.byChatType = chatType;
    pkt.iTargetUid = target;
    // A chat message travels as a number, not as text.
    pkt.sChatContents = index;
    Send(pkt);
}

void Channel_Sender::PLAY_COM_START() {
    Send(CS_PLAY_COM_START{});
}

void Channel_Sender::PLAY_COM_END(std::uint8_t byPlayerCount, std::uint8_t byRank) {
    CS_PLAY_COM_END pkt;
    pkt.byPlayerCount = byPlayerCount;
    pkt.byRank = byRank;
    NetworkHandler* network = NetworkHandler::Get();
    const ChannelSocket* channel = network ? network->Get_ChannelSocket() : nullptr;
    const bool up = channel && channel->IsConnected() && !channel->IsClosed() &&
                    channel->GetPrivateKey() != 0 && !network->Resuming();
    if (network && !up) {
        // A match against the computer needs no server: its result waits for the next sign-in
        // of the same account.
        DebugUtil::Log(DebugUtil::SEND, "CS_PLAY_COM_END held until the next sign-in");
        m_heldComEnd = HeldComEnd{LastLoginType(), PlatformUserId(), pkt};
        return;
    }
    Send(pkt);
}

void Channel_Sender::SendHeld() {
    if (!m_heldComEnd) return;
    const HeldComEnd held = *m_heldComEnd;
    m_heldComEnd.reset();
    // Another account's result is not this one's to report.
    if (held.loginType != LastLoginType() || held.platformId != PlatformUserId()) return;
    DebugUtil::Log(DebugUtil::SEND, "CS_PLAY_COM_END sent after the sign-in");
    Send(held.pkt);
}

// --- buddies -----------------------------------------------------------------------------------

void Channel_Sender::BUDDIES_LIST_REQ() {
    // The list arrives in SC_BUDDIES_LIST_INFO messages, whose route hides nothing; the route of
    // the closing SC_BUDDIES_LIST_DONE is the one that names this overlay.
    UI().ShowLoadingSmall();
    Send(CS_BUDDIES_LIST_REQ{});
}

void Channel_Sender::BUDDIES_REGIST_REQ(int _targetId) {
    CS_BUDDIES_REGIST_REQ pkt;
    pkt.iTargetUid = _targetId;
    UI().ShowLoadingSmall();
    Send(pkt);
}

void Channel_Sender::BUDDIES_ACCEPT_REQ(int _targetId, std::uint8_t byAccept) {
    CS_BUDDIES_ACCEPT_REQ pkt;
    pkt.iTargetUid = _targetId;
    // The caller's decision is passed on as it is, so one request type serves each value of
    // byAccept.
    pkt.byAccept = byAccept;
    UI().ShowLoadingSmall();
    Send(pkt);
}

void Channel_Sender::BUDDIES_DELETE_REQ(int _targetId) {
    CS_BUDDIES_DELETE_REQ pkt;
    pkt.iTargetUid = _targetId;
    UI().ShowLoadingSmall();
    Send(pkt);
}

// Shows no overlay on purpose: Channel_Receiver only logs SC_BUDDY_INVITE_RES, so nothing would
// hide it again.
void Channel_Sender::CS_BUDDY_INVITE_REQ(int _targetId, std::uint8_t _platformType,
                                         const std::string& _platformId) {
    ::CS_BUDDY_INVITE_REQ pkt;
    pkt.iTargetUid = _targetId;
    pkt.byPlatformType = _platformType;
    pkt.szPlatformId = _platformId;
    Send(pkt);
}

// --- lobby and rewards -------------------------------------------------------------------------

void Channel_Sender::LOBBY_ENTER_REQ() {
    // Shown before the send, as in the other requests with an overlay, so the answer cannot be
    // handled before there is something to hide.
    UI().ShowLoadingSmall();
    Send(CS_LOBBY_ENTER_REQ{});
}

void Channel_Sender::DAILY_BONUS_REQ(std::uint8_t _showVideo) {
    CS_DAILY_BONUS_REQ pkt;
    // The _showVideo argument fills byIsAction unchanged.
    pkt.byIsAction = _showVideo;
    UI().ShowLoadingSmall();
    Send(pkt);
}

void Channel_Sender::ADS_REWARD_REQ(std::uint8_t _byIsCrystal) {
    CS_ADS_REWARD_REQ pkt;
    pkt.byIsCrystal = _byIsCrystal;
    UI().ShowLoadingSmall();
    Send(pkt);
}

void Channel_Sender::SPIN_REQ(std::uint8_t _byIsSpinType) {
    CS_SPIN_REQ pkt;
    pkt.byIsSpinType = _byIsSpinType;
    // The small overlay matches the route of SC_SPIN_RES. A new request with an overlay needs the
    // same agreement with the route of its answer.
    UI().ShowLoadingSmall();
    Send(pkt);
}
