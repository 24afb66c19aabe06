// Arbitrary input through the channel server's read step and dispatch, in this process and with
// an in-memory store. The input is a script of steps, so that the fuzzer reaches the handlers
// behind the key exchange: raw bytes for the current session, a message the harness frames and
// scrambles with that session's key, a new session, a switch of session, or a jump of the clocks
// (the day's by hours, the rooms' by seconds, which plays their time-outs and bots).
// The server must never crash, and everything it writes must be whole packets it could read back.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <vector>

#include "base/Log.h"
#include "protocol/S2CMessages.h"
#include "server/ChannelServer.h"
#include "server/SqliteAccountStore.h"

namespace {

class FuzzLink : public server::SessionLink {
public:
    void Write(std::span<const std::uint8_t> bytes) override {
        // One message per write, framed whole.
        if (bytes.size() < HEADER::SIZE || bytes.size() > HEADER::MAX_PACKET_SIZE) std::abort();
        const int len = bytes[0] | (bytes[1] << 8);
        if (static_cast<std::size_t>(len) != bytes.size()) std::abort();
        const int id = bytes[2] | (bytes[3] << 8);
        if (!S2CRegistry::IsRegistered(id)) std::abort();
    }
    void Close() override { closed = true; }
    bool closed = false;
};

// A body wrapped in a header and scrambled as the client would.
std::vector<std::uint8_t> Frame(std::uint16_t id, std::span<const std::uint8_t> body, std::uint32_t key) {
    std::vector<std::uint8_t> p(HEADER::SIZE + body.size());
    const auto len = static_cast<std::uint16_t>(p.size());
    p[0] = static_cast<std::uint8_t>(len & 0xff);
    p[1] = static_cast<std::uint8_t>(len >> 8);
    p[2] = static_cast<std::uint8_t>(id & 0xff);
    p[3] = static_cast<std::uint8_t>(id >> 8);
    p[8] = HEADER::FLAG_ENCRYPT;
    const std::uint32_t instant = 0x1234567u;
    for (int i = 0; i < 4; ++i) p[9 + i] = static_cast<std::uint8_t>(instant >> (8 * i));
    p[13] = SimpleCrypt::CheckByte;
    std::copy(body.begin(), body.end(), p.begin() + HEADER::SIZE);
    SimpleCrypt::Scramble(key, instant, std::span(p).subspan(HEADER::SIZE));
    return p;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    base::SetLogLevel("off");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    server::ServerSettings settings;
    settings.RequestsPerSecond = 1000000;
    settings.RequestBurst = 1000000;
    settings.DayZone = "UTC";
    settings.MaxBuddies = 3;
    settings.BuddyPageSize = 2;
    auto store = server::SqliteAccountStore::Open(":memory:");
    if (!store) std::abort();
    std::vector<server::SpinSlot> slots = {{100, 5}, {500, 3}, {1000, 1}};
    settings.MatchBotFillSec = 1;
    settings.MatchBotThinkMs = 0;
    const server::match::BetTable bets({{1, 100, 300, 100, 180}, {2, 1000, 3000, 1000, 1800}});
    server::ChannelServer srv(settings, std::move(store), std::array<std::uint8_t, 32>{}, slots, bets, 7);
    auto& core = srv.Core();
    std::int64_t roomNow = 1'000'000;
    srv.Rooms().SetClock([&] { return roomNow; });

    constexpr int MaxSessions = 4;
    std::array<FuzzLink, MaxSessions> links;
    std::array<server::Session*, MaxSessions> sessions{};
    int opened = 0;
    int current = 0;
    auto open = [&] {
        if (opened == MaxSessions) return;
        sessions[opened] = core.Open("127.0.0." + std::to_string(opened % 2), links[opened]);
        current = opened++;
    };
    open();

    std::span<const std::uint8_t> in(data, size);
    while (in.size() >= 3) {
        const std::uint8_t op = in[0];
        const std::size_t n = std::min<std::size_t>(in[1] | (in[2] << 8), in.size() - 3);
        const auto payload = in.subspan(3, n);
        in = in.subspan(3 + n);
        server::Session* s = sessions[current];
        switch (op % 5) {
            case 0:  // raw bytes
                if (s && !links[current].closed) core.Receive(*s, payload);
                break;
            case 1:  // a message: id, then its body
                if (s && !links[current].closed && payload.size() >= 2) {
                    const auto id = static_cast<std::uint16_t>(payload[0] | (payload[1] << 8));
                    core.Receive(*s, Frame(id, payload.subspan(2), s->PrivateKey()));
                }
                break;
            case 2:
                open();
                break;
            case 3:
                if (!payload.empty() && opened > 0) current = payload[0] % opened;
                break;
            case 4:  // the clocks move: the day by hours, the rooms by seconds
                if (!payload.empty()) core.Clock().Advance(static_cast<std::int64_t>(payload[0]) * 3600);
                if (payload.size() >= 2) {
                    roomNow += static_cast<std::int64_t>(payload[1]) * 1000;
                    srv.Rooms().Tick(roomNow);
                }
                break;
        }
        // Closed sessions are released after the call, as the transport would.
        for (int i = 0; i < opened; ++i) {
            if (sessions[i] && links[i].closed) {
                core.Release(*sessions[i]);
                sessions[i] = nullptr;
            }
        }
    }
    for (int i = 0; i < opened; ++i)
        if (sessions[i]) core.Release(*sessions[i]);
    if (core.SessionCount() != 0) std::abort();
    return 0;
}
