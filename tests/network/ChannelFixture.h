#pragma once
// A client with its network object, what it would show the user, and a test channel server on
// loopback, driven frame by frame with a fixed step.
#include <gtest/gtest.h>

#include "ChannelTestServer.h"
#include "RecordingNetworkUI.h"
#include "network/Channel_Receiver.h"
#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "runtime/Runtime.h"
#include "runtime/services/FakeDevice.h"
#include "runtime/services/MemoryResources.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/ConfigManager.h"

namespace nettest {

constexpr float FrameTime = 1.f / 60.f;
constexpr std::uint32_t TestKey = 0x5A17C0DEu;

class ChannelFixture {
public:
    explicit ChannelFixture(int family = AF_INET) : server(family) {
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
        net = NetworkHandler::CreateNetworkObject(runtime, std::make_unique<RecordingNetworkUI>(ui));
        handler = net->GetComponent<NetworkHandler>();
        sender = net->GetComponent<Channel_Sender>();
        receiver = net->GetComponent<Channel_Receiver>();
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

    // Connects over the frames and accepts; the key request is then waiting at the server.
    bool Connect() {
        sender->ConnectChannel_REQ();
        return StepUntil([&] { return Channel() && !Channel()->IsConnecting(); }) &&
               Channel()->IsConnected() && server.Peer().Accept();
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

    bool BoxShown() const { return ui.boxShown; }
    std::string BoxTitle() const { return ui.title; }
    std::string BoxMessage() const { return ui.message; }
    // The user presses the box's button.
    void ConfirmBox() {
        ui.boxShown = false;
        if (auto confirm = std::move(ui.onConfirm)) confirm();
    }
    bool SmallLoadingShown() const { return ui.loadingSmall; }
    bool LoadingShown() const { return ui.loading; }

    ChannelTestServer server;
    rt::TestServiceDoubles doubles;
    RecordingNetworkUI::State ui;  // outlives the runtime, whose network object reports into it
    rt::Runtime runtime{rt::MakeTestServices(&doubles)};
    ConfigManager* config = nullptr;
    rt::GameObject* net = nullptr;
    NetworkHandler* handler = nullptr;
    Channel_Sender* sender = nullptr;
    Channel_Receiver* receiver = nullptr;
};

}  // namespace nettest
