#pragma once
// The requests the match screen and the set-up popups send, behind one seam: through the channel
// connection when the client is online, answered on the spot when it is not (a match against the
// computer on a desktop build without a server). Tests put a recording double in its place.
#include <cstdint>
#include <memory>

class MatchServer {
public:
    virtual ~MatchServer() = default;

    // The current runtime's instance: the one set last, else the channel connection's (made on
    // first use). It goes with the runtime; Set(nullptr) drops it.
    static MatchServer& Get();
    static void Set(std::unique_ptr<MatchServer> server);

    // A server is there to answer.
    virtual bool Connected() const = 0;
    // A match against the computer begins; its end is reported with PlayComEnd.
    virtual void PlayComStart() {}
    virtual void PlayComEnd(std::uint8_t playerCount, std::uint8_t rank) = 0;
    virtual void DiceAutoRoll(std::uint8_t isOn) = 0;
    virtual void DiceRoll(std::uint8_t diceGauge) = 0;
    virtual void RoomExit() = 0;
    virtual void BuddyRequest(int targetUid) = 0;
};
