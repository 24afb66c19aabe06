#include "network/Channel_Receiver.h"

#include "network/ChannelSocket.h"
#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

Channel_Receiver* Channel_Receiver::Get() {
    return rt::TaggedComponent<Channel_Receiver>(SW_TAG::MANAGER_NETWORK);
}

INetworkUI& Channel_Receiver::UI() {
    if (NetworkHandler* owner = NetworkHandler::Get()) return owner->UI();
    return m_silentUI;
}

void Channel_Receiver::Unhandled(std::string_view name, ChannelOverlay overlay) {
    DebugUtil::Log(DebugUtil::RECV, "{0} : no component takes it yet", name);
    if (overlay == ChannelOverlay::Small) UI().CloseLoadingSmall();
    if (overlay == ChannelOverlay::Large) UI().CloseLoading();
}

// --- messages without effect -------------------------------------------------------------------

void Channel_Receiver::Own(const SC_PACK_ERROR_CODE& pkt) {
    DebugUtil::Log(DebugUtil::RECV, "SC_PACK_ERROR_CODE : {0}", pkt.sErrorCode);
    // Signed in elsewhere (22): signing in again here would only push the other one out.
    if (pkt.sErrorCode == SignedInElsewhereCode)
        if (NetworkHandler* network = NetworkHandler::Get()) network->ForbidResume();
    if (m_errorListener) m_errorListener(pkt.sErrorCode);
    // The room state waits on some of them (a refused rejoin).
    Notify(Group<IChannelRoomHandler>(), pkt);
}
void Channel_Receiver::Own(const SC_CLIENT_ALIVE_RET&) {}
void Channel_Receiver::Own(const SC_BUDDY_INVITE_RES& pkt) {
    DebugUtil::Log(DebugUtil::RECV, "SC_BUDDY_INVITE_RES : {0}", pkt.sErrorCode);
}
void Channel_Receiver::Own(const SC_PLAY_COM_START_RES&) {}

// --- key exchange ------------------------------------------------------------------------------

void Channel_Receiver::HandlePacket(const SC_ENCRYPT_KEY_RES& pkt, ChannelSocket& channel) {
    DebugUtil::Log(DebugUtil::RECV, "SC_ENCRYPTION_KEY_RES : {0}", pkt.sErrorCode);
    if (pkt.sErrorCode == 0) {
        // From here on both directions scramble every body with this key.
        channel.SetPrivateKey(pkt.iEncryptKey);
        // The login must follow the key change, or its body would go out under the old key.
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->LOGIN_REQ();
        return;
    }
    INetworkUI& ui = channel.UI();
    ui.CloseLoadingSmall();
    // Code 1103 selects the packet version text; another nonzero code, such as 5, selects the
    // encryption text.
    const char* message = pkt.sErrorCode == 1103 ? "NotMatch_PacketVersion" : "NotMatch_Encrypt";
    ui.ConfirmBox(ui.Text("Error"), ui.Text(message), [] {
        // Runs when the box is confirmed, after this method has returned, so the runtime is looked
        // up then.
        if (rt::Runtime* runtime = rt::Runtime::Current(); runtime && runtime->Device())
            runtime->Device()->Quit();
    });
}
