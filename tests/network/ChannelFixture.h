#pragma once
// A client with its network object and popup layer, and a test channel server on loopback,
// driven frame by frame with a fixed step.
#include <gtest/gtest.h>

#include "ChannelTestServer.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "runtime/Label.h"
#include "runtime/Runtime.h"
#include "runtime/services/FakeDevice.h"
#include "runtime/services/MemoryResources.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/ConfigManager.h"
#include "ui/PopupLayer.h"
#include "ui/UIComMessageBox.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"

namespace nettest {

constexpr float FrameTime = 1.f / 60.f;
constexpr std::uint32_t TestKey = 0x5A17C0DEu;

class ChannelFixture {
public:
    explicit ChannelFixture(int family = AF_INET) : server(family), layer(PopupLayer::Create(runtime)) {
        doubles.resources->Add("game_status.xml",
                               "<ConfigXmlData><CdnUrl>http://127.0.0.1</CdnUrl><PacketVersion>7</"
                               "PacketVersion></ConfigXmlData>");
        rt::GameObject* manager = runtime.CreateObject("Manager");
        manager->SetTag("Manager");
        runtime.DontDestroyOnLoad(manager);
        config = manager->AddComponent<ConfigManager>();
        config->mLocalData = ConfigXmlData{};
        config->mLocalData->PacketVersion = 7;
        config->mCDNData = ConfigXmlData{};
        config->mCDNData->ChannelServer = server.Host();
        net = runtime.CreateObject("NetworkManager");
        net->SetTag("manager_network");
        runtime.DontDestroyOnLoad(net);
        handler = net->AddComponent<NetworkHandler>();
        sender = net->AddComponent<Channel_Sender>();
        receiver = net->AddComponent<Channel_Receiver>();
        // The entry's own address gives way to the status record's channel server.
        handler->ConnectServerInfo.list_channelinfo = {
            ChannelInfo{"Dev", 1, "unused.invalid", server.Port(), true}};
        sender->m_sources.lastLoginType = [] { return std::uint8_t{3}; };
        sender->m_sources.platformUserId = [] { return std::string("abc"); };
        handler->Initialize();
    }

    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) runtime.Step(FrameTime);
    }
    bool StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        return PumpUntil([&] { Step(); }, done, maxFrames);
    }
    ChannelSocket* Channel() const { return handler->Get_ChannelSocket(); }

    // Connects and accepts; the key request is then waiting at the server.
    bool Connect() {
        sender->ConnectChannel_REQ();
        return Channel() && Channel()->IsConnected() && server.Peer().Accept();
    }
    // Connect, key request, key answer, login request: the connection is keyed afterwards.
    std::optional<ReceivedPacket> SignIn(std::uint32_t key = TestKey) {
        if (!Connect()) return std::nullopt;
        if (!server.ReadPacket()) return std::nullopt;
        SC_ENCRYPT_KEY_RES answer;
        answer.iServerPacketVersion = 7;
        answer.iEncryptKey = key;
        server.Send(answer);  // still readable: the private key is 0 until this arrives
        server.privateKey = key;
        if (!StepUntil([&] { return Channel()->GetPrivateKey() == key; })) return std::nullopt;
        return server.ReadPacket();
    }

    UIComMessageBox* Box() const { return layer.msgBox->m_msgBox.Get(); }
    bool BoxShown() const { return Box() && Box()->IsShown(); }
    std::string BoxTitle() const { return Box()->m_labelTilte.Get()->Text(); }
    std::string BoxMessage() const { return Box()->m_lableMessage.Get()->Text(); }
    bool SmallLoadingShown() const { return layer.loading->IsSmallLoadingShown(); }
    bool LoadingShown() const { return layer.loading->IsLoadingShown(); }

    ChannelTestServer server;
    rt::TestServiceDoubles doubles;
    rt::Runtime runtime{rt::MakeTestServices(&doubles)};
    PopupLayer layer;
    ConfigManager* config = nullptr;
    rt::GameObject* net = nullptr;
    NetworkHandler* handler = nullptr;
    Channel_Sender* sender = nullptr;
    Channel_Receiver* receiver = nullptr;
};

}  // namespace nettest
