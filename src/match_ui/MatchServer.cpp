#include "match_ui/MatchServer.h"

#include "network/Channel_Sender.h"
#include "network/NetworkHandler.h"
#include "protocol/RoomMessages.h"
#include "runtime/Shared.h"
#include "shell/DebugUtil.h"

namespace {

class ChannelMatchServer : public MatchServer {
public:
    bool Connected() const override {
        NetworkHandler* network = NetworkHandler::Get();
        return Channel_Sender::Get() && network && network->SignedIn();
    }
    void PlayComStart() override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->PLAY_COM_START();
    }
    void PlayComEnd(std::uint8_t playerCount, std::uint8_t rank) override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->PLAY_COM_END(playerCount, rank);
    }
    void DiceAutoRoll(std::uint8_t isOn) override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->GAME_DICE_AUTO_ROLL(isOn);
    }
    void DiceRoll(std::uint8_t diceGauge) override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->GAME_DICE_ROLL(diceGauge);
    }
    void RoomExit() override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->Send(CS_ROOM_EXIT_REQ{});
    }
    void BuddyRequest(int targetUid) override {
        if (Channel_Sender* sender = Channel_Sender::Get()) sender->BUDDIES_REGIST_REQ(targetUid);
    }
};

}  // namespace

MatchServer& MatchServer::Get() {
    // The written return type turns the concrete pointer into the base pointer under which the
    // instance is stored.
    return rt::SharedInstance<MatchServer>(
        []() -> std::unique_ptr<MatchServer> { return std::make_unique<ChannelMatchServer>(); });
}

// Takes ownership in either case; without a runtime to hold it, the server is destroyed when the
// call returns.
void MatchServer::Set(std::unique_ptr<MatchServer> server) {
    if (rt::Runtime* runtime = rt::Runtime::Current()) {
        runtime->Shared().Put(std::move(server));
        return;
    }
    DebugUtil::Error("MatchServer::Set needs a runtime; the server given is dropped");
}
