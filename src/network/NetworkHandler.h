#pragma once
// The connection owner: makes the channel connection, polls it once per frame, numbers and sends
// every request, and closes the connection when the application ends. Lives on the persistent
// object tagged "manager_network", next to Channel_Sender and Channel_Receiver.
//
//     NetworkHandler::Get()->SendPacket_byChannelSocket(C2S::CS_ROOM_EXIT_REQ, CS_ROOM_EXIT_REQ{});
//
// Screens send through Channel_Sender, which builds the message and calls the line above.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "network/ChannelSocket.h"
#include "network/INetworkUI.h"
#include "network/ServerInfo.h"
#include "protocol/C2S.h"
#include "protocol/IXBinaryWritable.h"
#include "runtime/Component.h"

namespace rt {
class Runtime;
}

class NetworkHandler : public rt::Component {
public:
    NetworkHandler();
    ~NetworkHandler() override;

    static NetworkHandler* Get();

    // The persistent object tagged "manager_network" with the owner, Channel_Sender and
    // Channel_Receiver, showing what the connection reports through `ui` (the silent one when null).
    static rt::GameObject* CreateNetworkObject(rt::Runtime& runtime,
                                               std::unique_ptr<INetworkUI> ui = nullptr);

    // What the connection shows the user; null puts back the silent one, which only logs.
    // The current connection object shows through it at once.
    void SetNetworkUI(std::unique_ptr<INetworkUI> ui);
    INetworkUI& UI() const { return *m_ui; }

    // A fresh, unconnected channel connection (private key 0) replaces the current one, which
    // is dropped without being closed. Packet numbers go on from where they were.
    void Initialize();
    ChannelSocket* Get_ChannelSocket() const { return m_channelSocket.get(); }

    // Numbers the request (the counter rises by one for every request of the run) and sends it.
    void SendPacket_byChannelSocket(C2S pktId, const IXBinaryWritable& pkt);
    void Send_Packet(C2S pktId, int packetNumbering, const IXBinaryWritable& pkt);

    // Closes the connection with code 0 and forgets it.
    void Close_Socket();

    int PacketNumbering() const { return m_packetNumbering; }

    // --- a sign-in kept over a drop -------------------------------------------------------------
    // The server accepted a sign-in on the current connection (told by the login's answers).
    void SetSignedIn(bool signedIn) {
        m_signedIn = signedIn;
        if (signedIn) m_resumeForbidden = false;
    }
    // Signed in on a connection that is still open.
    bool SignedIn() const;
    // After a drop the client did not ask for: one new connection that signs in again by itself
    // with the id of the last sign-in. False when there is no id, or an attempt already runs.
    bool BeginResume();
    bool Resuming() const { return m_resuming; }
    // Requests made meanwhile go out once the server has answered the new sign-in, or are
    // dropped when it failed.
    void EndResume(bool signedInAgain = false);
    // The account signed in on another connection: this one does not take it back by itself.
    void ForbidResume() { m_resumeForbidden = true; }

    // The channel server list; whoever builds the persistent object may set its own.
    ServerInfo ConnectServerInfo = DefaultServerInfo();

    // The selected entry, or null. The downloaded status record's ChannelServer replaces its
    // address every time it is fetched (an empty one cannot be connected to and is not taken).
    ChannelInfo* Get_ChannelInfo();

    // The list a build starts with: one entry per server type, all on this machine's channel port.
    static ServerInfo DefaultServerInfo();
    static constexpr int DefaultChannelPort = 7100;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // A connection replaced or closed while its own poll runs stays alive until the poll returns.
    void Retire(std::unique_ptr<ChannelSocket> socket);

    std::unique_ptr<INetworkUI> m_ui;
    std::unique_ptr<ChannelSocket> m_channelSocket;
    std::vector<std::unique_ptr<ChannelSocket>> m_retired;
    std::vector<std::unique_ptr<INetworkUI>> m_retiredUIs;
    int m_packetNumbering = 0;
    bool m_polling = false;
    bool m_signedIn = false;
    bool m_resuming = false;
    bool m_resumeForbidden = false;
    struct HeldRequest {
        C2S id;
        std::vector<std::uint8_t> body;
    };
    std::vector<HeldRequest> m_heldRequests;
};
