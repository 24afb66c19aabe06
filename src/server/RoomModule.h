#pragma once
// Rooms and matches on the sessions: the room and match requests go to RoomService with the
// sender's account, what it sends goes out to the accounts' sessions, sign-ins hear of an
// unfinished match and released sessions hand their seats to the server. Time comes from the
// steady clock; the owner of the event loop is told when the next deadline is due and calls Tick.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "server/ServerCore.h"
#include "server/StoreMatchBank.h"
#include "server/match/RoomService.h"

namespace server {

// The rooms' timings and prices from the server's settings; an error for a value out of range.
std::optional<std::string> CheckMatchSettings(const ServerSettings& s);
match::MatchSettings MatchSettingsOf(const ServerSettings& s);

class RoomModule final : public RoomDirectory {
public:
    RoomModule(ServerCore& core, match::BetTable bets, std::uint64_t seed);
    ~RoomModule() override;
    RoomModule(const RoomModule&) = delete;
    RoomModule& operator=(const RoomModule&) = delete;

    // Called with the next deadline (steady milliseconds) after every change; none when idle.
    void SetWakeup(std::function<void(std::optional<std::int64_t>)> wakeup) { m_wakeup = std::move(wakeup); }
    // Plays what is due at `nowMs`.
    void Tick(std::int64_t nowMs);
    // Milliseconds of the steady clock, or of the clock a test or fuzzer sets.
    std::int64_t NowMs() const { return m_clock ? m_clock() : SteadyMs(); }
    void SetClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }
    static std::int64_t SteadyMs();

    std::optional<RoomSummary> RoomOf(std::int32_t uid) override;
    match::RoomService& Rooms() { return *m_rooms; }

private:
    // The sender as rooms show it; none when the account cannot be read (answered with 23).
    std::optional<USER_INFO_RECORD> UserOf(Session& s);
    // Sends what the rooms queued and tells the owner of the next deadline.
    void Flush();

    ServerCore& m_core;
    StoreMatchBank m_bank;
    std::unique_ptr<match::RoomService> m_rooms;
    std::function<void(std::optional<std::int64_t>)> m_wakeup;
    std::function<std::int64_t()> m_clock;
};

}  // namespace server
