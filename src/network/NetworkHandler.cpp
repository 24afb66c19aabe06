#include "network/NetworkHandler.h"

#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "network/SilentNetworkUI.h"
#include "protocol/PacketAssembler.h"
#include "protocol/XBinaryWriter.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/ConfigManager.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

NetworkHandler* NetworkHandler::Get() {
    return rt::TaggedComponent<NetworkHandler>(SW_TAG::MANAGER_NETWORK);
}

rt::GameObject* NetworkHandler::CreateNetworkObject(rt::Runtime& runtime, std::unique_ptr<INetworkUI> ui) {
    rt::GameObject* object = runtime.CreateObject("NetworkManager");
    object->SetTag(std::string(SW_TAG::MANAGER_NETWORK));
    runtime.DontDestroyOnLoad(object);
    NetworkHandler* owner = object->AddComponent<NetworkHandler>();
    owner->SetNetworkUI(std::move(ui));
    object->AddComponent<Channel_Sender>();
    object->AddComponent<Channel_Receiver>();
    return object;
}

NetworkHandler::NetworkHandler() : m_ui(std::make_unique<SilentNetworkUI>()) {}
NetworkHandler::~NetworkHandler() = default;

void NetworkHandler::SetNetworkUI(std::unique_ptr<INetworkUI> ui) {
    if (!ui) ui = std::make_unique<SilentNetworkUI>();
    // Connections retired inside the running poll may still report before they go.
    if (m_channelSocket) m_channelSocket->SetNetworkUI(ui.get());
    for (const auto& retired : m_retired) retired->SetNetworkUI(ui.get());
    // The old interface may be the caller of this very function during a poll, so it is parked
    // first and freed at once only outside one.
    m_retiredUIs.push_back(std::move(m_ui));
    m_ui = std::move(ui);
    if (!m_polling) m_retiredUIs.clear();
}

ServerInfo NetworkHandler::DefaultServerInfo() {
    ServerInfo info;
    info.m_selectServerType = SERVERTYPE::Dev;
    info.list_channelinfo = {
        ChannelInfo{"Inter_Dev", 1, "127.0.0.1", DefaultChannelPort, true},
        ChannelInfo{"Dev", 2, "127.0.0.1", DefaultChannelPort, true},
        ChannelInfo{"Live", 3, "127.0.0.1", DefaultChannelPort, true},
    };
    return info;
}

void NetworkHandler::Initialize() {
    m_signedIn = false;
    auto socket = std::make_unique<ChannelSocket>();
    socket->net_process = Channel_Receiver::Get();
    socket->SetNetworkUI(m_ui.get());
    Retire(std::move(m_channelSocket));
    m_channelSocket = std::move(socket);
}

ChannelInfo* NetworkHandler::Get_ChannelInfo() {
    // Stays empty without a config, without downloaded data or with an empty address.
    std::optional<std::string> address;
    if (ConfigManager* config = ConfigManager::Get();
        config && config->mCDNData && !config->mCDNData->ChannelServer.empty()) {
        address = config->mCDNData->ChannelServer;
    }
    return ConnectServerInfo.Get_ChannelInfo(address);
}

namespace {

// A request kept as its body while the connection is made again.
class HeldBody : public IXBinaryWritable {
public:
    explicit HeldBody(std::vector<std::uint8_t> body) : m_body(std::move(body)) {}
    void Write(XBinaryWriter& bw) const override {
        for (std::uint8_t b : m_body) bw.WriteByte(b);
    }

private:
    std::vector<std::uint8_t> m_body;
};

constexpr std::size_t MaxHeldRequests = 32;

}  // namespace

void NetworkHandler::SendPacket_byChannelSocket(C2S pktId, const IXBinaryWritable& pkt) {
    if (m_resuming && pktId != C2S::CS_ENCRYPT_KEY_REQ && pktId != C2S::CS_LOGIN_REQ) {
        // Before the new connection has signed in its key is not set: the request waits for it.
        if (m_heldRequests.size() < MaxHeldRequests) {
            std::vector<std::uint8_t> body;
            XBinaryWriter bw(body);
            pkt.Write(bw);
            m_heldRequests.push_back({pktId, std::move(body)});
        }
        return;
    }
    m_packetNumbering += 1;
    Send_Packet(pktId, m_packetNumbering, pkt);
}

void NetworkHandler::Send_Packet(C2S pktId, int packetNumbering, const IXBinaryWritable& pkt) {
    if (!m_channelSocket) {
        DebugUtil::Warning(DebugUtil::SEND, "Send_Packet :: m_channelSocket == null !!!");
        return;
    }
    AssembledBuffer buffer;
    // The key is read at each send, so a changed key applies from the next packet on.
    if (!PacketAssembler::AssemblePacket(buffer, pktId, packetNumbering, m_channelSocket->GetPrivateKey(),
                                         pkt)) {
        DebugUtil::Error(DebugUtil::SEND, "Send_Packet :: {0} does not fit a packet", pktId);
        return;
    }
    m_channelSocket->Send(buffer);
}

bool NetworkHandler::SignedIn() const {
    return m_signedIn && m_channelSocket && m_channelSocket->IsConnected() && !m_channelSocket->IsClosed();
}

void NetworkHandler::EndResume(bool signedInAgain) {
    m_resuming = false;
    std::vector<HeldRequest> held = std::move(m_heldRequests);
    m_heldRequests.clear();
    if (!signedInAgain) return;
    for (const HeldRequest& r : held) SendPacket_byChannelSocket(r.id, HeldBody(r.body));
}

bool NetworkHandler::BeginResume() {
    Channel_Sender* sender = Channel_Sender::Get();
    if (m_resuming || m_resumeForbidden || !sender || sender->m_sources.platformUserId == nullptr ||
        sender->m_sources.platformUserId().empty())
        return false;
    DebugUtil::Log(DebugUtil::NET, "the connection dropped: connecting again to sign in");
    m_resuming = true;
    m_signedIn = false;
    sender->ConnectChannel_REQ();
    return true;
}

void NetworkHandler::Close_Socket() {
    m_signedIn = false;
    m_resuming = false;
    m_heldRequests.clear();
    if (!m_channelSocket) return;
    std::unique_ptr<ChannelSocket> socket = std::move(m_channelSocket);
    socket->Close(0);
    Retire(std::move(socket));
}

void NetworkHandler::Retire(std::unique_ptr<ChannelSocket> socket) {
    if (!socket) return;
    if (m_polling) m_retired.push_back(std::move(socket));
    // Otherwise it goes here, with nobody inside it.
}

void NetworkHandler::Update() {
    m_ui->OnFrame();
    if (!m_channelSocket) return;
    // Handlers may replace or close the connection inside its own poll; Retire keeps it alive.
    m_polling = true;
    m_channelSocket->Poll();
    m_polling = false;
    m_retired.clear();
    m_retiredUIs.clear();
}

void NetworkHandler::OnDestroy() {
    Close_Socket();
}
