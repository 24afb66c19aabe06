#include "network/ChannelSocket.h"

#include <exception>
#include <utility>

#include "shell/DebugUtil.h"

ChannelSocket::ChannelSocket() {
    Initialize();
}

template <class T>
void ChannelSocket::AddHandler() {
    const int id = static_cast<int>(T::Id);
    // The first entry of an id wins; a second one is logged and left out.
    if (s_callbackMap.count(id) != 0) {
        // The table is fixed, so this only reports a fault of the table itself; the rest still goes in.
        DebugUtil::Error(DebugUtil::NET, "An item with the same key has already been added. Key: {0}",
                         S2CName(id));
        return;
    }
    // The lambda captures nothing and gets the socket as an argument, so the stored reader holds
    // no pointer to its owner.
    s_callbackMap.emplace(id, [](ChannelSocket& self, std::uint8_t* stream, int size) {
        self.HandlePacketStream<T>(stream, size);
    });
}

void ChannelSocket::Initialize() {
    ChannelRoutes::ForEach(
        [this]<class Route>(std::type_identity<Route>) { AddHandler<typename Route::Message>(); });
}

// Returns the length of the packet consumed, 0 while more bytes are needed, or -1 after closing on
// a bad length.
int ChannelSocket::OnRead(std::uint8_t* stream, int size) {
    if (size < 2) return 0;
    // The length is little-endian and counts the header too: bytes 0x2C 0x01 give 44 + 256 = 300.
    const int len = stream[HEADER::POS_LEN] | (stream[HEADER::POS_LEN + 1] << 8);
    // Checked before waiting for the rest: a length below the header size would leave no body to
    // cut out, and a length of 0 would consume nothing.
    if (len < HEADER::SIZE || len > HEADER::MAX_PACKET_SIZE) {
        Close(static_cast<int>(SOCKET_ERROR::receive_head_size_wrong));
        return -1;
    }
    if (size < len) return 0;
    const auto pktId =
        static_cast<std::uint16_t>(stream[HEADER::POS_PKT_ID] | (stream[HEADER::POS_PKT_ID + 1] << 8));
    ProcessPacket(pktId, stream, len);
    // Returned whatever ProcessPacket did, so a skipped or failed packet is not read again.
    return len;
}

void ChannelSocket::ProcessPacket(std::uint16_t pktId, std::uint8_t* data, int dataLen) {
    if (pktId > HEADER::MAX_PACKET_ID) {
        Close(static_cast<int>(SOCKET_ERROR::packet_id_invalid));
        return;
    }
    auto it = s_callbackMap.find(pktId);
    if (it == s_callbackMap.end()) {
        DebugUtil::Error(DebugUtil::RECV,
                         ">> [WARNNING] ProcessPacket() : {0} is not added to s_callbackMap.",
                         S2CName(pktId));
        return;
    }
    try {
        it->second(*this, data, dataLen);
    } catch (const std::exception& e) {
        // The packet counts as consumed; the connection stays open.
        DebugUtil::Error(DebugUtil::RECV, "{0}", e.what());
    }
}

void ChannelSocket::HandlePacket(const SC_ENCRYPT_KEY_RES& pkt) {
    if (Channel_Receiver* receiver = Receiver()) receiver->HandlePacket(pkt, *this);
}

Channel_Receiver* ChannelSocket::Receiver() {
    // The receiver found earlier is reused until it is gone or destroyed; after a failed lookup
    // the next message tries again.
    if (Channel_Receiver* receiver = net_process.Get(); receiver && !receiver->IsDestroyed()) return receiver;
    net_process = Channel_Receiver::Get();
    if (!net_process)
        DebugUtil::Warning(DebugUtil::RECV, "ChannelSocket : no Channel_Receiver; message dropped");
    return net_process.Get();
}

void ChannelSocket::BeginConnect(const std::string& host, int port, std::chrono::milliseconds timeout,
                                 ConnectFinishedDelegate onFinished) {
    m_onConnectFinished = std::move(onFinished);
    TCPSocket::BeginConnect(host, port, timeout);
}

void ChannelSocket::OnConnectFinished(bool connected) {
    m_wasConnected = m_wasConnected || connected;
    if (ConnectFinishedDelegate done = std::move(m_onConnectFinished)) done(*this, connected);
}

void ChannelSocket::OnClose(int errCode) {
    m_closeCode = errCode;
    DebugUtil::Log(DebugUtil::NET, "ChannelSocket closed : {0}", errCode);
    // 0 is the client's own close; anything else leaves a signed-in user with nothing to talk to.
    if (errCode != 0 && !m_lostReported) {
        m_lostReported = true;
        UI().ConnectionLost();
    }
}

void ChannelSocket::OnErrorMessage(const std::string& strErrorMessage) {
    // The socket's own words are for the log; a player sees the connection's boxes only.
    DebugUtil::Warning(DebugUtil::NET, "{0}", strErrorMessage);
    // A failed connect is reported by its outcome (the sender's connection box).
    if (IsConnecting()) return;
    // A request that could not go out waits for no answer: its overlay goes.
    UI().CloseLoading();
    UI().CloseLoadingSmall();
    // Still open: a broken one is closed by the poll that finds it, and reported then.
    if (IsConnected() && !IsClosed()) return;
    // Sent on a connection already gone (closed by the server before its close was read).
    if (m_wasConnected && !m_lostReported && m_closeCode.value_or(1) != 0) {
        m_lostReported = true;
        UI().ConnectionLost();
    }
}
