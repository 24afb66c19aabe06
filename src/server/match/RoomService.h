#pragma once
// Every room of the server: matching strangers by stake row, seat count and mode; friend rooms
// made with a number and joined by it; the start with the stakes taken; bots for public rooms
// that find no people in time; and the routing of match requests to the sender's seat. Like the
// match it has no socket and no clock: requests come with the sender's account id and the time,
// answers leave through TakeOutbox addressed to accounts.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <queue>
#include <random>
#include <set>
#include <vector>

#include "server/match/BetTable.h"
#include "server/match/IMatchBank.h"
#include "server/match/MatchOutbox.h"
#include "server/match/MatchSettings.h"
#include "server/match/OnlineMatch.h"
#include "server/match/StreamRandom.h"

namespace server::match {

class RoomService {
public:
    // `seed` 0: every room's dice come from a fresh key of the system's entropy; any other value
    // makes every room's dice and number repeatable (tests).
    RoomService(MatchSettings settings, BetTable bets, IMatchBank& bank, std::uint64_t seed);
    ~RoomService();

    // Rooms. `user` is the sender's account as rooms show it.
    void MatchRequest(const USER_INFO_RECORD& user, const CS_ROOM_MATCH_REQ& req, std::int64_t nowMs);
    void MakeRequest(const USER_INFO_RECORD& user, const CS_ROOM_MAKE_REQ& req, std::int64_t nowMs);
    void JoinRequest(const USER_INFO_RECORD& user, const CS_ROOM_JOIN_REQ& req, std::int64_t nowMs);
    void ExitRequest(std::int32_t uid, std::int64_t nowMs);
    void StartRequest(std::int32_t uid, std::int64_t nowMs);

    // The running match.
    void LoadFinished(std::int32_t uid, std::int64_t nowMs);
    void GaugeAction(std::int32_t uid);
    void Roll(std::int32_t uid, std::uint8_t gauge, std::int64_t nowMs);
    void SelectMarker(std::int32_t uid, std::uint8_t serverToken, std::int64_t nowMs);
    void TurnNext(std::int32_t uid, std::uint8_t playerOrder, std::int32_t checkCode, std::int64_t nowMs);
    void AutoRoll(std::int32_t uid, std::uint8_t onOff);
    void Chat(std::int32_t uid, const CS_ROOM_CHAT& req);
    void PlayInfoRequest(std::int32_t uid);

    // Sessions: a sign-in hears of its unfinished match, and leaves the waiting room of the
    // connection it replaced; a lost connection leaves a waiting room and hands a running seat
    // to the server.
    void SignedIn(std::int32_t uid);
    void Dropped(std::int32_t uid, std::int64_t nowMs);

    // Runs the rooms whose deadline has come, and only those.
    void Tick(std::int64_t nowMs);
    // The nearest deadline of any room, from a heap of them: no room is walked.
    std::optional<std::int64_t> NextDeadline() const;
    std::vector<UserMessage> TakeOutbox();

    // The room the account sits in, waiting or playing (an invitation names it).
    std::optional<std::int32_t> RoomOf(std::int32_t uid) const;
    struct RoomView {
        std::int32_t number = 0;
        std::int32_t betIndex = 0;
        std::uint8_t maxPlayer = 0;
        std::uint8_t gameMode = 0;
    };
    std::optional<RoomView> RoomInfoOf(std::int32_t uid) const;
    std::size_t RoomCount() const { return m_rooms.size(); }
    const OnlineMatch* MatchOf(std::int32_t uid) const;

private:
    struct Room;
    Room* RoomOfUser(std::int32_t uid) const;
    OnlineMatch* RunningMatch(std::int32_t uid, int& seat) const;
    std::int32_t NewRoomNumber();
    Room& NewRoom(bool friendRoom, const BetRow& bet, std::uint8_t maxPlayer, GameMode mode,
                  std::int64_t nowMs);
    // Checks a newcomer; 0 or the error to answer with.
    std::int16_t CanEnter(const USER_INFO_RECORD& user, const BetRow* bet) const;
    void Seat(Room& room, const USER_INFO_RECORD& user, std::uint8_t color, bool bot);
    void SendRoomInfo(const Room& room, std::int32_t onlyUid = 0);  // 0: every person seated
    std::int16_t StartRoom(Room& room, std::int64_t nowMs);
    void FillWithBots(Room& room, std::int64_t nowMs);
    // Takes a person out of a room not started yet; the others hear of it, an empty room closes.
    void LeaveWaitingRoom(Room& room, std::int32_t uid);
    void Collect(Room& room);
    void Close(std::int32_t number);
    // A room whose deadline may have moved: its heap entry is renewed before the heap is read.
    void Touch(const Room& room) const;
    void Reschedule() const;
    std::optional<std::int64_t> DeadlineOf(const Room& room) const;
    Room* Find(std::int32_t number) const;
    void Send(std::int32_t uid, ServerMessage m) { m_outbox.push_back({uid, std::move(m)}); }
    void Error(std::int32_t uid, MatchError e);

    MatchSettings m_settings;
    BetTable m_bets;
    IMatchBank& m_bank;
    std::uint64_t m_seed;
    StreamRandom m_random;                                  // room numbers, and the rooms' keys when seeded
    std::mt19937 m_botNames;                                // bots' profiles: nothing to keep secret
    std::map<std::int32_t, std::unique_ptr<Room>> m_rooms;  // by number
    std::map<std::int32_t, std::int32_t> m_roomOfUser;      // people only
    std::set<std::int32_t> m_waitingPublic;                 // public rooms not yet started, by number
    // Deadlines, nearest first. An entry is live while it matches its room's `dueMs` and
    // `dueStamp`; others (the room moved its deadline, ran or closed) are dropped when they come
    // up, and all of them when they outnumber the rooms.
    struct Due {
        std::int64_t ms = 0;
        std::int32_t number = 0;
        std::uint64_t stamp = 0;
        bool operator>(const Due& o) const { return ms != o.ms ? ms > o.ms : number > o.number; }
    };
    mutable std::priority_queue<Due, std::vector<Due>, std::greater<>> m_due;
    mutable std::vector<std::int32_t> m_touched;
    mutable std::uint64_t m_stamp = 0;
    std::int32_t m_nextBot = 0;
    std::vector<UserMessage> m_outbox;
};

}  // namespace server::match
