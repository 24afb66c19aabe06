#include "network/Channel_Receiver.h"

#include "network/ChannelSocket.h"
#include "network/Channel_Sender.h"
#include "network/NetworkUI.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

Channel_Receiver* Channel_Receiver::Get() {
    return rt::TaggedComponent<Channel_Receiver>(SW_TAG::MANAGER_NETWORK);
}

template <class Msg>
void Channel_Receiver::Unhandled(const Msg&, Overlay overlay) {
    DebugUtil::Log(DebugUtil::RECV, "{0} : no component takes it yet", S2CName(Msg::Id));
    if (overlay == Overlay::Small) NetworkUI::CloseLoadingSmall();
    if (overlay == Overlay::Large) NetworkUI::CloseLoading();
}

// --- messages without effect -------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_PACK_ERROR_CODE& pkt) {
    DebugUtil::Log(DebugUtil::RECV, "SC_PACK_ERROR_CODE : {0}", pkt.sErrorCode);
}
void Channel_Receiver::HandlePacket(const SC_CLIENT_ALIVE_RET&) {}
void Channel_Receiver::HandlePacket(const SC_BUDDY_INVITE_RES& pkt) {
    DebugUtil::Log(DebugUtil::RECV, "SC_BUDDY_INVITE_RES : {0}", pkt.sErrorCode);
}
void Channel_Receiver::HandlePacket(const SC_PLAY_COM_START_RES&) {}

// --- key exchange ------------------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_ENCRYPT_KEY_RES& pkt, ChannelSocket& channel) {
    DebugUtil::Log(DebugUtil::RECV, "SC_ENCRYPTION_KEY_RES : {0}", pkt.sErrorCode);
    if (pkt.sErrorCode == 0) {
        // From here on both directions scramble every body with this key.
        channel.SetPrivateKey(pkt.iEncryptKey);
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->LOGIN_REQ();
        return;
    }
    NetworkUI::CloseLoadingSmall();
    const char* message = pkt.sErrorCode == 1103 ? "NotMatch_PacketVersion" : "NotMatch_Encrypt";
    NetworkUI::ConfirmBox(NetworkUI::Text("Error"), NetworkUI::Text(message), [] {
        if (rt::Runtime* runtime = rt::Runtime::Current(); runtime && runtime->Device())
            runtime->Device()->Quit();
    });
}

// --- sign-in and accounts ----------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_LOGIN_RES& pkt) {
    if (!Notify(m_login, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_MEMBER_REGIST_RES& pkt) {
    if (!Notify(m_login, pkt)) Unhandled(pkt, Overlay::Large);
}
void Channel_Receiver::HandlePacket(const SC_CONNECTACCOUNT_RES& pkt) {
    if (!Notify(m_login, pkt)) Unhandled(pkt, Overlay::Large);
}
void Channel_Receiver::HandlePacket(const SC_MEMBER_EDIT_RES& pkt) {
    if (!Notify(m_profile, pkt)) Unhandled(pkt, Overlay::Large);
}

// --- the user's totals -------------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_USER_GAME_INFO& pkt) {
    if (!Notify(m_user, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_USER_MONEY_INFO& pkt) {
    // The user model first, then the room entry and the seat panel that show the same totals.
    bool taken = Notify(m_user, pkt);
    taken = Notify(m_room, pkt) || taken;
    taken = Notify(m_match, pkt) || taken;
    if (!taken) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_REJOIN_INFO& pkt) {
    bool taken = Notify(m_user, pkt);
    taken = Notify(m_room, pkt) || taken;
    if (!taken) Unhandled(pkt, Overlay::None);
}

// --- rooms -------------------------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_ROOM_MAKE_RES& pkt) {
    if (!Notify(m_room, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_JOIN_RES& pkt) {
    if (!Notify(m_room, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_MATCH_RES& pkt) {
    if (!Notify(m_room, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_MATCH_EXIT_RES& pkt) {
    if (!Notify(m_room, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_GAME_START_ERR& pkt) {
    if (!Notify(m_room, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_INFO_SND& pkt) {
    if (!Notify(m_room, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_GAME_START& pkt) {
    if (!Notify(m_room, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_PLAY_INFO& pkt) {
    if (!Notify(m_room, pkt)) Unhandled(pkt, Overlay::None);
}

// --- the online match --------------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_GAME_TURN_DICE_READY& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_DICE_RESULT& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_SELECT_MARKER& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_SELECT_MARKER_ERR& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_MARKER_MOVE& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_WAIT_POINT_DEC& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_TURN_FINISH& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_PLAYER_GIVEUP& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_PLAYER_FINISH& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_OVER& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_GAME_DICE_AUTO_ROLL& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_ROOM_CHAT& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_PLAY_COM_END_RES& pkt) {
    if (!Notify(m_match, pkt)) Unhandled(pkt, Overlay::None);
}

// --- buddies -----------------------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_BUDDIES_LIST_INFO& pkt) {
    if (!Notify(m_buddy, pkt)) Unhandled(pkt, Overlay::None);
}
void Channel_Receiver::HandlePacket(const SC_BUDDIES_LIST_DONE& pkt) {
    if (!Notify(m_buddy, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_BUDDIES_REGIST_RES& pkt) {
    if (!Notify(m_buddy, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_BUDDIES_ACCEPT_RES& pkt) {
    if (!Notify(m_buddy, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_BUDDIES_DELETE_RES& pkt) {
    if (!Notify(m_buddy, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_BUDDY_INVITE_SND& pkt) {
    if (!Notify(m_buddy, pkt)) Unhandled(pkt, Overlay::None);
}

// --- rewards -----------------------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_LOBBY_ENTER_RES& pkt) {
    if (!Notify(m_reward, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_DAILY_BONUS_RES& pkt) {
    if (!Notify(m_reward, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_ADS_REWARD_RES& pkt) {
    if (!Notify(m_reward, pkt)) Unhandled(pkt, Overlay::Small);
}
void Channel_Receiver::HandlePacket(const SC_SPIN_RES& pkt) {
    if (!Notify(m_reward, pkt)) Unhandled(pkt, Overlay::Small);
}
