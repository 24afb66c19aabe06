#include "network/NetworkHandler.h"

#include "network/Channel_Receiver.h"
#include "protocol/PacketAssembler.h"
#include "runtime/Shared.h"
#include "shell/ConfigManager.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

NetworkHandler* NetworkHandler::Get() {
    return rt::TaggedComponent<NetworkHandler>(SW_TAG::MANAGER_NETWORK);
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
    auto socket = std::make_unique<ChannelSocket>();
    socket->net_process = Channel_Receiver::Get();
    Retire(std::move(m_channelSocket));
    m_channelSocket = std::move(socket);
}

ChannelInfo* NetworkHandler::Get_ChannelInfo() {
    std::optional<std::string> address;
    if (ConfigManager* config = ConfigManager::Get();
        config && config->mCDNData && !config->mCDNData->ChannelServer.empty()) {
        address = config->mCDNData->ChannelServer;
    }
    return ConnectServerInfo.Get_ChannelInfo(address);
}

void NetworkHandler::SendPacket_byChannelSocket(C2S pktId, const IXBinaryWritable& pkt) {
    m_packetNumbering += 1;
    Send_Packet(pktId, m_packetNumbering, pkt);
}

void NetworkHandler::Send_Packet(C2S pktId, int packetNumbering, const IXBinaryWritable& pkt) {
    if (!m_channelSocket) {
        DebugUtil::Warning(DebugUtil::SEND, "Send_Packet :: m_channelSocket == null !!!");
        return;
    }
    AssembledBuffer buffer;
    if (!PacketAssembler::AssemblePacket(buffer, pktId, packetNumbering, m_channelSocket->GetPrivateKey(),
                                         pkt)) {
        DebugUtil::Error(DebugUtil::SEND, "Send_Packet :: {0} does not fit a packet", pktId);
        return;
    }
    m_channelSocket->Send(buffer);
}

void NetworkHandler::Close_Socket() {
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
    if (!m_channelSocket) return;
    // Handlers may replace or close the connection inside its own poll; Retire keeps it alive.
    m_polling = true;
    m_channelSocket->Poll();
    m_polling = false;
    m_retired.clear();
}

void NetworkHandler::OnDestroy() {
    Close_Socket();
}
