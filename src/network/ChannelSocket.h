#pragma once
// The connection to the channel server: a TCPSocket with the private scrambling key, the table
// from server message id to message type, and the error paths that the user sees.
//
// Each received packet is cut from the stream, unscrambled, read into the type registered for
// its id and handed to the receiver (net_process), one overload per message type.
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "network/INetworkUI.h"
#include "network/SilentNetworkUI.h"
#include "network/TCPSocket.h"
#include "protocol/PacketAssembler.h"
#include "protocol/S2CMessages.h"
#include "runtime/WeakRef.h"
#include "shell/DebugUtil.h"

class Channel_Receiver;

class ChannelSocket : public TCPSocket {
public:
    // The reading of one whole packet, bound to one message type.
    using ChannelPacketHandlerDelegate = std::function<void(ChannelSocket&, std::uint8_t* stream, int size)>;

    ChannelSocket();

    // Adds the reading of every server message id (the ids of ChannelRoutes).
    void Initialize();

    // Starts connecting (TCPSocket::BeginConnect); `onFinished` runs once, from the owner's poll
    // that sees the outcome, with this connection. Starting again replaces it.
    using ConnectFinishedDelegate = std::function<void(ChannelSocket&, bool connected)>;
    using TCPSocket::BeginConnect;
    void BeginConnect(const std::string& host, int port, std::chrono::milliseconds timeout,
                      ConnectFinishedDelegate onFinished);

    using TCPSocket::Send;
    void Send(const AssembledBuffer& buffer) { TCPSocket::Send(buffer.stream.data(), buffer.size); }

    // Dispatch of one whole packet of `dataLen` bytes at the front of the receive buffer.
    void ProcessPacket(std::uint16_t pktId, std::uint8_t* data, int dataLen);

    // Unscrambles, reads and length-checks one packet of type T, then hands it on.
    template <class T>
    void HandlePacketStream(std::uint8_t* stream, int size);

    template <class T>
    void HandlePacket(const T& pkt);
    // The key answer changes this connection; the receiver is told which one.
    void HandlePacket(const SC_ENCRYPT_KEY_RES& pkt);

    std::uint32_t GetPrivateKey() const { return m_privateKey; }
    void SetPrivateKey(std::uint32_t key) { m_privateKey = key; }
    bool HasHandler(int pktId) const { return s_callbackMap.count(pktId) != 0; }
    // The code of the close, once closed (0 when the client closed it).
    std::optional<int> CloseCode() const { return m_closeCode; }

    // The receiver of decoded messages; set by the owner right after creation, and looked up
    // again when it is missing (a receiver added after the connection object).
    rt::WeakRef<Channel_Receiver> net_process;
    Channel_Receiver* Receiver();

    // Where errors are shown: the owner's user interface, set with the receiver; until then, and
    // for a connection object without an owner, the silent one.
    void SetNetworkUI(INetworkUI* ui) { m_ui = ui; }
    INetworkUI& UI() { return m_ui ? *m_ui : m_silentUI; }

protected:
    int OnRead(std::uint8_t* stream, int size) override;
    void OnClose(int errCode) override;
    void OnErrorMessage(const std::string& strErrorMessage) override;
    void OnConnectFinished(bool connected) override;

private:
    template <class T>
    void AddHandler();

    std::map<int, ChannelPacketHandlerDelegate> s_callbackMap;
    std::uint32_t m_privateKey = 0;
    std::optional<int> m_closeCode;
    bool m_lostReported = false;  // the loss of this connection is reported once
    bool m_wasConnected = false;
    ConnectFinishedDelegate m_onConnectFinished;
    INetworkUI* m_ui = nullptr;
    SilentNetworkUI m_silentUI;
};

#include "network/Channel_Receiver.h"

template <class T>
void ChannelSocket::HandlePacket(const T& pkt) {
    if (Channel_Receiver* receiver = Receiver()) receiver->HandlePacket(pkt);
}

template <class T>
void ChannelSocket::HandlePacketStream(std::uint8_t* stream, int size) {
    std::span<std::uint8_t> packet(stream, static_cast<std::size_t>(size));
    PacketAssembler::OpenPacket(packet, m_privateKey);
    T pkt;
    // A body that ends early or leaves bytes over did not parse to its exact length.
    if (!ReadExact(std::span<const std::uint8_t>(packet.subspan(HEADER::SIZE)), pkt)) {
        DebugUtil::Error(DebugUtil::RECV, ">> packet {0} : parsing stream error !", S2CName(T::Id));
        Close(static_cast<int>(SOCKET_ERROR::packet_parsing_error));
        return;
    }
    HandlePacket(pkt);
}
