#pragma once
// A channel server in this process on an in-memory store, driven by a script of steps: raw bytes
// for the current session, a message framed and scrambled with that session's key, a new
// session, a switch of session, a jump of the clocks (the day's by hours, the rooms' by seconds,
// which plays their time-outs and bots), the client going away, the idle sweep, and answers a
// well-behaved client gives with what only the server told it (the room number, a turn's check
// code, a listed token), so that whole matches are played.
//
// A step is one op byte, a little-endian length and that many bytes. The server_dispatch fuzz
// target runs arbitrary scripts; fuzz/seeds/MakeSeeds.cpp writes scripts and keeps what the
// server sent as the client target's seeds. Everything the server writes must be whole packets
// the client reads; anything else aborts.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "Framing.h"
#include "protocol/C2SMessages.h"
#include "protocol/S2CMessages.h"
#include "server/ChannelServer.h"
#include "server/SqliteAccountStore.h"

namespace fuzzscript {

enum Op : std::uint8_t {
    Raw = 0,
    Message = 1,  // id (2 bytes), then the body
    Open = 2,
    Switch = 3,  // session index
    Clocks = 4,  // hours of the day's clock, seconds of the rooms' clock (then their Tick)
    GoAway = 5,  // the client closes without a word
    Answer = 6,  // AnswerKind, then a choice among the listed tokens
    Sweep = 7,
    OpCount = 8,
};

enum AnswerKind : std::uint8_t { JoinHeardRoom = 0, TurnNext = 1, SelectListed = 2, Roll = 3 };

// What the clients have heard that a request may need.
struct Heard {
    std::int32_t roomNumber = 0;
};

// Told of every packet the server writes, with the index of its session.
using WriteObserver = std::function<void(int session, std::span<const std::uint8_t> bytes)>;
// Told after each step, with its op and payload.
using StepObserver = std::function<void(std::uint8_t op, std::span<const std::uint8_t> payload)>;

class Link : public server::SessionLink {
public:
    Link(Heard& heard, int index, const WriteObserver* observer)
        : m_heard(&heard), m_index(index), m_observer(observer) {}

    void Write(std::span<const std::uint8_t> bytes) override {
        // One message per write, framed whole, readable with the session's key (the key answer
        // travels before the key is in place).
        if (bytes.size() < HEADER::SIZE || bytes.size() > HEADER::MAX_PACKET_SIZE) std::abort();
        const int len = bytes[0] | (bytes[1] << 8);
        if (static_cast<std::size_t>(len) != bytes.size()) std::abort();
        std::vector<std::uint8_t> copy(bytes.begin(), bytes.end());
        auto read = S2CRegistry::ReadStep(copy, session ? session->PrivateKey() : 0);
        if (read.status != PacketStatus::Ok) {
            copy.assign(bytes.begin(), bytes.end());
            read = S2CRegistry::ReadStep(copy, 0);
        }
        if (read.status != PacketStatus::Ok || read.consumed != len) std::abort();
        std::visit([this](const auto& m) { Hear(m); }, *read.message);
        if (*m_observer) (*m_observer)(m_index, bytes);
    }
    void Close() override { closed = true; }

    server::Session* session = nullptr;
    bool closed = false;
    std::uint8_t order = 0;
    std::int32_t checkCode = 0;
    std::vector<std::uint8_t> tokens;

private:
    template <class T>
    void Hear(const T&) {}
    void Hear(const SC_ROOM_INFO_SND& m) { m_heard->roomNumber = m.iRoomNumber; }
    void Hear(const SC_GAME_TURN_FINISH& m) {
        order = m.byPlayerOrder;
        checkCode = m.iCheckCode;
    }
    void Hear(const SC_GAME_SELECT_MARKER& m) {
        order = m.byPlayerOrder;
        tokens.clear();
        for (const auto& t : m.lstMarkers)
            if (t.enableSelect) tokens.push_back(t.byMarkerIndex);
    }

    Heard* m_heard;
    int m_index;
    const WriteObserver* m_observer;
};

template <class Msg>
std::vector<std::uint8_t> Body(const Msg& msg) {
    std::vector<std::uint8_t> body;
    XBinaryWriter bw(body);
    msg.Write(bw);
    return body;
}

// The settings of the fuzz runs: no request limit, the day in UTC, small buddy pages, bots at once.
inline server::ServerSettings FuzzSettings() {
    server::ServerSettings settings;
    settings.RequestsPerSecond = 1000000;
    settings.RequestBurst = 1000000;
    settings.DayZone = "UTC";
    settings.MaxBuddies = 3;
    settings.BuddyPageSize = 2;
    settings.MatchBotFillSec = 1;
    settings.MatchBotThinkMs = 0;
    return settings;
}

// With `audit`, the money log must add up to every account's coins and crystals, every stake be
// held, settled or returned exactly once, and no account end with negative experience (the fuzz
// settings pay nothing negative).
inline void Run(std::span<const std::uint8_t> script, const WriteObserver& observer = {},
                const server::ServerSettings& settings = FuzzSettings(), const StepObserver& afterStep = {},
                bool audit = false) {
    auto store = server::SqliteAccountStore::Open(":memory:");
    if (!store) std::abort();
    std::vector<server::SpinSlot> slots = {{100, 5}, {500, 3}, {1000, 1}};
    const server::match::BetTable bets({{1, 100, 300, 100, 180}, {2, 1000, 3000, 1000, 1800}});
    server::ChannelServer srv(settings, std::move(store), std::array<std::uint8_t, 32>{}, slots, bets, 7);
    auto& core = srv.Core();
    std::int64_t roomNow = 1'000'000;
    srv.Rooms().SetClock([&] { return roomNow; });

    constexpr int MaxSessions = 4;
    Heard heard;
    std::vector<std::unique_ptr<Link>> links;
    std::array<server::Session*, MaxSessions> sessions{};
    int opened = 0;
    int current = 0;
    auto open = [&] {
        if (opened == MaxSessions) return;
        links.push_back(std::make_unique<Link>(heard, opened, &observer));
        sessions[opened] = core.Open("127.0.0." + std::to_string(opened % 2), *links.back());
        links.back()->session = sessions[opened];
        current = opened++;
    };
    open();

    while (script.size() >= 3) {
        const std::uint8_t op = script[0];
        const std::size_t n = std::min<std::size_t>(script[1] | (script[2] << 8), script.size() - 3);
        const auto payload = script.subspan(3, n);
        script = script.subspan(3 + n);
        server::Session* s = sessions[current];
        Link& link = *links[static_cast<std::size_t>(current)];
        const bool live = s && !link.closed;
        auto send = [&](C2S id, const std::vector<std::uint8_t>& body) {
            core.Receive(*s, Frame(static_cast<std::uint16_t>(id), body, s->PrivateKey()));
        };
        switch (op % OpCount) {
            case Raw:
                if (live) core.Receive(*s, payload);
                break;
            case Message:
                if (live && payload.size() >= 2) {
                    const auto id = static_cast<std::uint16_t>(payload[0] | (payload[1] << 8));
                    core.Receive(*s, Frame(id, payload.subspan(2), s->PrivateKey()));
                }
                break;
            case Open:
                open();
                break;
            case Switch:
                if (!payload.empty() && opened > 0) current = payload[0] % opened;
                break;
            case Clocks:
                if (!payload.empty()) core.Clock().Advance(static_cast<std::int64_t>(payload[0]) * 3600);
                if (payload.size() >= 2) {
                    roomNow += static_cast<std::int64_t>(payload[1]) * 1000;
                    srv.Rooms().Tick(roomNow);
                }
                break;
            case GoAway:
                if (s) {
                    core.Release(*s);
                    sessions[current] = nullptr;
                }
                break;
            case Answer:
                if (!live || payload.empty()) break;
                switch (payload[0] % 4) {
                    case JoinHeardRoom: {
                        CS_ROOM_JOIN_REQ join;
                        join.iRoomNumber = heard.roomNumber;
                        send(C2S::CS_ROOM_JOIN_REQ, Body(join));
                        break;
                    }
                    case TurnNext: {
                        CS_GAME_TURN_NEXT next;
                        next.byPlayerOrder = link.order;
                        next.iCheckCode = link.checkCode;
                        send(C2S::CS_GAME_TURN_NEXT, Body(next));
                        break;
                    }
                    case SelectListed: {
                        CS_GAME_SELECT_MARKER choice;
                        if (!link.tokens.empty())
                            choice.byMarkerIndex =
                                link.tokens[(payload.size() > 1 ? payload[1] : 0) % link.tokens.size()];
                        send(C2S::CS_GAME_SELECT_MARKER, Body(choice));
                        break;
                    }
                    default: {
                        CS_GAME_DICE_ROLL roll;
                        roll.byDiceGague = 1;
                        send(C2S::CS_GAME_DICE_ROLL, Body(roll));
                        break;
                    }
                }
                break;
            case Sweep:
                core.Sweep();
                break;
        }
        // Closed sessions are released after the call, as the transport would.
        for (int i = 0; i < opened; ++i) {
            if (sessions[i] && links[static_cast<std::size_t>(i)]->closed) {
                core.Release(*sessions[i]);
                sessions[i] = nullptr;
            }
        }
        if (afterStep) afterStep(op, payload);
    }
    for (int i = 0; i < opened; ++i)
        if (sessions[i]) core.Release(*sessions[i]);
    if (core.SessionCount() != 0) std::abort();
    if (audit) {
        if (!srv.Store().AuditMoney().Ok()) std::abort();
        // Accounts are numbered from 1; a script makes a few at most.
        for (std::int32_t uid = 1; uid <= 64; ++uid) {
            const auto account = srv.Store().LoadAccount(uid);
            if (!account) break;
            if (account->coins < 0 || account->crystals < 0 || account->exp < 0) std::abort();
        }
    }
}

}  // namespace fuzzscript
