#include "server/match/RoomService.h"

#include <algorithm>

#include "server/match/BotProfiles.h"
#include "server/match/MatchErrors.h"

namespace server::match {

namespace {

constexpr std::uint8_t GameTypeOnline = 2;
constexpr std::uint8_t GameTypeFriend = 3;
constexpr std::uint8_t ColorCount = 4;

// Builds any answer packet whose only content to fill is sErrorCode; 0 means the request was
// accepted.
template <class T>
T Code16(std::int16_t code) {
    T m;
    m.sErrorCode = code;
    return m;
}

}  // namespace

struct RoomService::Room {
    struct Member {
        USER_INFO_RECORD user;
        std::uint8_t color = 0;
        bool bot = false;
    };
    std::int32_t number = 0;
    bool friendRoom = false;
    BetRow bet;
    std::uint8_t maxPlayer = 4;
    GameMode mode = GameMode::CLASSIC;
    std::int32_t hostUid = 0;
    std::int64_t createdMs = 0;
    std::vector<Member> members;
    std::unique_ptr<StreamRandom> random;
    std::unique_ptr<OnlineMatch> match;
    std::optional<std::int64_t> dueMs;  // as the deadline heap holds it
    std::uint64_t dueStamp = 0;
};

RoomService::RoomService(MatchSettings settings, BetTable bets, IMatchBank& bank, std::uint64_t seed)
    : m_settings(settings),
      m_bets(std::move(bets)),
      m_bank(bank),
      m_seed(seed),
      m_random(seed != 0 ? StreamRandom::KeyOfSeed(seed) : StreamRandom::FreshKey()),
      m_botNames(m_random.Next()) {}

// Defined here because the room map holds unique_ptr<Room>, and deleting a Room needs the full
// type, which exists only in this file.
RoomService::~RoomService() = default;

// Swapping leaves the member empty, so each message is handed over once.
std::vector<UserMessage> RoomService::TakeOutbox() {
    std::vector<UserMessage> out;
    out.swap(m_outbox);
    return out;
}

void RoomService::Error(std::int32_t uid, MatchError e) {
    Send(uid, Code16<SC_PACK_ERROR_CODE>(Code(e)));
}

RoomService::Room* RoomService::Find(std::int32_t number) const {
    const auto r = m_rooms.find(number);
    return r == m_rooms.end() ? nullptr : r->second.get();
}

// Every request reaches its room through here, so every room a request may change is touched.
RoomService::Room* RoomService::RoomOfUser(std::int32_t uid) const {
    const auto it = m_roomOfUser.find(uid);
    if (it == m_roomOfUser.end()) return nullptr;
    Room* room = Find(it->second);
    if (room) Touch(*room);
    return room;
}

std::optional<std::int32_t> RoomService::RoomOf(std::int32_t uid) const {
    const Room* r = RoomOfUser(uid);
    if (!r) return std::nullopt;
    return r->number;
}

std::optional<RoomService::RoomView> RoomService::RoomInfoOf(std::int32_t uid) const {
    const Room* r = RoomOfUser(uid);
    if (!r) return std::nullopt;
    return RoomView{r->number, r->bet.index, r->maxPlayer, static_cast<std::uint8_t>(r->mode)};
}

// Null both for a user without a room and for one whose room is still waiting. The room keeps
// ownership of the match.
const OnlineMatch* RoomService::MatchOf(std::int32_t uid) const {
    const Room* r = RoomOfUser(uid);
    return r ? r->match.get() : nullptr;
}

// Common gate of the in-match requests. On success the seat is valid and RoomOfUser is certain to
// find the room, which is why callers use that pointer unchecked. On failure seat may be left as
// it was or set to a negative value.
OnlineMatch* RoomService::RunningMatch(std::int32_t uid, int& seat) const {
    Room* r = RoomOfUser(uid);
    if (!r || !r->match) return nullptr;
    seat = r->match->SeatOfUid(uid);
    return seat >= 0 ? r->match.get() : nullptr;
}

// Numbers are six digits and drawn, so a friend room cannot be found by counting.
std::int32_t RoomService::NewRoomNumber() {
    for (;;) {
        const std::int32_t n = m_random.Range(100000, 1000000);
        if (!m_rooms.contains(n)) return n;
    }
}

RoomService::Room& RoomService::NewRoom(bool friendRoom, const BetRow& bet, std::uint8_t maxPlayer,
                                        GameMode mode, std::int64_t nowMs) {
    auto room = std::make_unique<Room>();
    room->number = NewRoomNumber();
    room->friendRoom = friendRoom;
    room->bet = bet;
    room->maxPlayer = maxPlayer;
    room->mode = mode;
    room->createdMs = nowMs;
    // Each match draws from a key of its own: full entropy, unless a seed makes runs repeatable.
    room->random =
        std::make_unique<StreamRandom>(m_seed != 0 ? m_random.NextKey() : StreamRandom::FreshKey());
    Room& ref = *room;
    m_rooms.emplace(ref.number, std::move(room));
    if (!friendRoom) m_waitingPublic.insert(ref.number);
    Touch(ref);
    return ref;
}

// The order decides which error is reported: already seated, then unknown bet, then money. A 0
// also guarantees that bet is not null, and callers dereference it on that ground. Nothing is
// charged here, so the stake can still fail later in StartRoom.
std::int16_t RoomService::CanEnter(const USER_INFO_RECORD& user, const BetRow* bet) const {
    if (RoomOfUser(user.iUid)) return Code(MatchError::AlreadyInRoom);
    if (!bet) return Code(MatchError::BadBetIndex);
    const auto balance = m_bank.BalanceOf(user.iUid);
    // An account without a balance counts as too poor; a balance equal to the stake is enough.
    if (!balance || balance->coins < bet->betMoney) return Code(MatchError::LowMoney);
    return 0;
}

// Appends the member, which fixes its player order. Colours wrap into 0 to 3, so 5 becomes 1.
// People get fresh money figures from the bank and an entry in m_roomOfUser; bots get neither, so
// a lookup by a bot's uid finds no room.
void RoomService::Seat(Room& room, const USER_INFO_RECORD& user, std::uint8_t color, bool bot) {
    Room::Member m{user, static_cast<std::uint8_t>(color % ColorCount), bot};
    if (!bot) {
        if (const auto balance = m_bank.BalanceOf(user.iUid)) {
            m.user.iGameMoney = balance->coins;
            m.user.iCash = balance->crystals;
        }
        m_roomOfUser[user.iUid] = room.number;
    }
    room.members.push_back(m);
}

// An onlyUid of 0 sends the report to all people in the room; any other value sends it to that
// account alone.
void RoomService::SendRoomInfo(const Room& room, std::int32_t onlyUid) {
    SC_ROOM_INFO_SND info;
    info.iRoomNumber = room.number;
    info.iBetIndex = room.bet.index;
    info.byMaxPlayer = room.maxPlayer;
    info.byGameMode = static_cast<std::uint8_t>(room.mode);
    info.iHostUid = room.hostUid;
    // A friend room may start before it is full, so its rewards follow the current number of
    // members: with 2 of 4 seats taken it shows the rewards for 2. A public room starts only when
    // full, bots included, so it shows those for maxPlayer from the beginning.
    info.lstRewards =
        BetTable::Rewards(room.bet, room.friendRoom ? static_cast<int>(room.members.size()) : room.maxPlayer);
    for (std::size_t k = 0; k < room.members.size(); ++k) {
        info.lstPlayers.push_back(room.members[k].user);
        MATCHINGROOM_USER_INFO p;
        p.iUid = room.members[k].user.iUid;
        p.byPlayerOrder = static_cast<std::uint8_t>(k);
        p.bGameReady = 1;
        info.lstPlayerInfos.push_back(p);
    }
    if (onlyUid != 0) return Send(onlyUid, info);
    for (const Room::Member& m : room.members)
        if (!m.bot) Send(m.user.iUid, info);
}

// --- rooms ----------------------------------------------------------------------------------

void RoomService::MatchRequest(const USER_INFO_RECORD& user, const CS_ROOM_MATCH_REQ& req,
                               std::int64_t nowMs) {
    const BetRow* bet = m_bets.Row(req.iBetIndex);
    std::int16_t e = 0;
    if (req.byMaxPlayer != 2 && req.byMaxPlayer != 4)
        e = Code(MatchError::BadSeatCount);
    else if (req.byGameMode > static_cast<std::uint8_t>(GameMode::POPULAR))
        e = Code(MatchError::BadGameMode);
    else
        e = CanEnter(user, bet);
    Send(user.iUid, Code16<SC_ROOM_MATCH_RES>(e));
    if (e != 0) return;
    const GameMode mode = static_cast<GameMode>(req.byGameMode);
    Room* room = nullptr;
    for (std::int32_t number : m_waitingPublic) {
        Room* r = Find(number);
        if (r && !r->match && r->bet.index == bet->index && r->maxPlayer == req.byMaxPlayer &&
            r->mode == mode && r->members.size() < r->maxPlayer) {
            room = r;
            break;
        }
    }
    if (!room) room = &NewRoom(false, *bet, req.byMaxPlayer, mode, nowMs);
    Seat(*room, user, req.byMyColor, false);
    SendRoomInfo(*room);
    if (room->members.size() == room->maxPlayer) StartRoom(*room, nowMs);
}

void RoomService::MakeRequest(const USER_INFO_RECORD& user, const CS_ROOM_MAKE_REQ& req, std::int64_t nowMs) {
    // The value in iBetMoney serves as the key of the bet row, just as iBetIndex does in
    // MatchRequest.
    const BetRow* bet = m_bets.Row(req.iBetMoney);
    std::int16_t e = 0;
    if (req.byMaxPlayer != 2 && req.byMaxPlayer != 4)
        e = Code(MatchError::BadSeatCount);
    else
        e = CanEnter(user, bet);
    Send(user.iUid, Code16<SC_ROOM_MAKE_RES>(e));
    if (e != 0) return;
    Room& room = NewRoom(true, *bet, req.byMaxPlayer, GameMode::CLASSIC, nowMs);
    room.hostUid = user.iUid;
    Seat(room, user, req.byMyColor, false);
    SendRoomInfo(room);
}

void RoomService::JoinRequest(const USER_INFO_RECORD& user, const CS_ROOM_JOIN_REQ& req, std::int64_t) {
    const auto it = m_rooms.find(req.iRoomNumber);
    // A public room's number is treated as unknown, so such a room cannot be joined by number.
    Room* room = it == m_rooms.end() || !it->second->friendRoom ? nullptr : it->second.get();
    std::int16_t e = 0;
    if (RoomOfUser(user.iUid))
        e = Code(MatchError::AlreadyInRoom);
    else if (!room)
        e = Code(MatchError::RoomNotFound);
    else if (room->match)
        e = Code(MatchError::RoomStarted);
    else if (room->members.size() >= room->maxPlayer)
        e = Code(MatchError::RoomFull);
    else
        e = CanEnter(user, &room->bet);
    Send(user.iUid, Code16<SC_ROOM_JOIN_RES>(e));
    if (e != 0) return;
    // Colours are each screen's own; the joiner keeps the first one the room has not taken.
    std::uint8_t color = 0;
    // With colours 0 and 1 taken the joiner gets 2. At most three members are seated at this
    // point, so one of the four colours is free.
    while (std::any_of(room->members.begin(), room->members.end(),
                       [&](const Room::Member& m) { return m.color == color; }) &&
           color + 1 < ColorCount)
        ++color;
    Seat(*room, user, color, false);
    SendRoomInfo(*room);
}

void RoomService::ExitRequest(std::int32_t uid, std::int64_t nowMs) {
    Room* room = RoomOfUser(uid);
    if (!room) {
        Send(uid, Code16<SC_ROOM_MATCH_EXIT_RES>(Code(MatchError::NotInRoom)));
        return;
    }
    Send(uid, Code16<SC_ROOM_MATCH_EXIT_RES>(0));
    if (room->match) {
        m_roomOfUser.erase(uid);
        OnlineMatch& match = *room->match;
        const int seat = match.SeatOfUid(uid);
        match.Leave(seat, nowMs);
        if (match.Withdrawn(seat)) {
            // The stake came back: the lobby the client returns to shows it.
            if (const auto balance = m_bank.BalanceOf(uid)) {
                SC_USER_MONEY_INFO money;
                money.iGameMoney = balance->coins;
                money.iCash = balance->crystals;
                Send(uid, money);
            }
            match.SetRewards(BetTable::Rewards(room->bet, match.SeatsInPlay()));
        }
        Collect(*room);
        return;
    }
    LeaveWaitingRoom(*room, uid);
}

void RoomService::LeaveWaitingRoom(Room& room, std::int32_t uid) {
    m_roomOfUser.erase(uid);
    std::erase_if(room.members, [&](const Room::Member& m) { return m.user.iUid == uid; });
    const bool people =
        std::any_of(room.members.begin(), room.members.end(), [](const auto& m) { return !m.bot; });
    if (!people) {
        Close(room.number);
        return;
    }
    if (room.hostUid == uid) room.hostUid = room.members.front().user.iUid;
    SendRoomInfo(room);
}

void RoomService::StartRequest(std::int32_t uid, std::int64_t nowMs) {
    Room* room = RoomOfUser(uid);
    std::int16_t e = 0;
    if (!room)
        e = Code(MatchError::NotInRoom);
    else if (room->match)
        e = Code(MatchError::RoomStarted);
    else if (!room->friendRoom || room->hostUid != uid)
        e = Code(MatchError::NotHost);
    else if (room->members.size() < 2)
        e = Code(MatchError::TooFewPlayers);
    else
        e = StartRoom(*room, nowMs);
    if (e == 0) return;
    Send(uid, Code16<SC_ROOM_GAME_START_ERR>(e));
    // The client closes its room popups on this answer: nobody may stay in a room it cannot see.
    if (!room || room->match) return;
    if (e == Code(MatchError::TooFewPlayers) || e == Code(MatchError::StakeFailed)) {
        for (const Room::Member& m : room->members) {
            if (m.bot) continue;
            if (m.user.iUid != uid) Send(m.user.iUid, Code16<SC_ROOM_GAME_START_ERR>(e));
            m_roomOfUser.erase(m.user.iUid);
        }
        Close(room->number);
    } else {
        LeaveWaitingRoom(*room, uid);
    }
}

std::int16_t RoomService::StartRoom(Room& room, std::int64_t nowMs) {
    std::vector<std::int32_t> people;
    for (const Room::Member& m : room.members)
        if (!m.bot) people.push_back(m.user.iUid);
    if (!m_bank.TakeStakes(people, room.bet.betMoney, room.number)) {
        // Nobody paid; the room goes back to waiting for the host, or breaks up if public.
        const std::int16_t e = Code(MatchError::StakeFailed);
        if (!room.friendRoom) {
            for (std::int32_t u : people) {
                Send(u, Code16<SC_ROOM_GAME_START_ERR>(e));
                m_roomOfUser.erase(u);
            }
            Close(room.number);
        }
        return e;
    }
    MatchConfig config;
    config.roomNumber = room.number;
    config.gameType = room.friendRoom ? GameTypeFriend : GameTypeOnline;
    config.mode = room.mode;
    config.rewards = BetTable::Rewards(room.bet, static_cast<int>(room.members.size()));
    config.stake = room.bet.betMoney;
    config.settings = m_settings;
    std::vector<MatchPlayer> players;
    for (const Room::Member& m : room.members)
        players.push_back({.uid = m.user.iUid, .bot = m.bot, .color = m.color, .level = m.user.iLevel});
    room.match = std::make_unique<OnlineMatch>(config, players, *room.random, m_bank, nowMs);
    m_waitingPublic.erase(room.number);
    Touch(room);
    SC_ROOM_GAME_START start;
    start.iRoomNumber = room.number;
    start.byGameType = config.gameType;
    for (int k = 0; k < room.match->SeatCount(); ++k) {
        INGAME_USER_ZONE_INFO z;
        z.byPlayerOrder = static_cast<std::uint8_t>(k);
        z.byZoneIndex = static_cast<std::uint8_t>(room.match->ZoneOf(k));
        start.zoneInfoList.push_back(z);
    }
    for (const Room::Member& m : room.members) {
        if (m.bot) continue;
        Send(m.user.iUid, start);
        if (const auto balance = m_bank.BalanceOf(m.user.iUid)) {
            SC_USER_MONEY_INFO money;
            money.iGameMoney = balance->coins;
            money.iCash = balance->crystals;
            Send(m.user.iUid, money);
        }
    }
    Collect(room);
    return 0;
}

void RoomService::FillWithBots(Room& room, std::int64_t nowMs) {
    while (room.members.size() < room.maxPlayer) {
        const std::int32_t uid = BotUidBase + (m_nextBot++ % 100'000'000);
        Seat(room, MakeBotProfile(uid, m_botNames), static_cast<std::uint8_t>(room.members.size()), true);
    }
    SendRoomInfo(room);
    StartRoom(room, nowMs);
}

void RoomService::Close(std::int32_t number) {
    m_rooms.erase(number);
    m_waitingPublic.erase(number);
}

// Moves the match's messages to the seats' accounts and closes a finished room.
void RoomService::Collect(Room& room) {
    Touch(room);
    if (!room.match) return;
    for (SeatMessage& sm : room.match->TakeOutbox()) {
        for (int k = 0; k < room.match->SeatCount(); ++k) {
            if (sm.seat != EverySeat && sm.seat != k) continue;
            const MatchPlayer& p = room.match->Player(k);
            if (p.bot) continue;
            const auto it = m_roomOfUser.find(p.uid);
            if (it == m_roomOfUser.end() || it->second != room.number) continue;
            m_outbox.push_back({p.uid, sm.message});
        }
    }
    if (room.match->Over()) {
        for (const Room::Member& m : room.members)
            if (!m.bot) {
                const auto it = m_roomOfUser.find(m.user.iUid);
                if (it != m_roomOfUser.end() && it->second == room.number) m_roomOfUser.erase(it);
            }
        Close(room.number);
    }
}

// --- the running match ----------------------------------------------------------------------

void RoomService::LoadFinished(std::int32_t uid, std::int64_t nowMs) {
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match) return Error(uid, MatchError::NotInMatch);
    Room* room = RoomOfUser(uid);
    // The returned code is dropped here and in the requests below, because the match has already
    // queued the error as an answer and Collect delivers it.
    match->LoadFinished(seat, nowMs);
    Collect(*room);
}

void RoomService::GaugeAction(std::int32_t uid) {
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match) return Error(uid, MatchError::NotInMatch);
    Room* room = RoomOfUser(uid);
    match->GaugeAction(seat);
    Collect(*room);
}

void RoomService::Roll(std::int32_t uid, std::uint8_t gauge, std::int64_t nowMs) {
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match) return Error(uid, MatchError::NotInMatch);
    Room* room = RoomOfUser(uid);
    match->Roll(seat, gauge, nowMs);
    Collect(*room);
}

void RoomService::SelectMarker(std::int32_t uid, std::uint8_t serverToken, std::int64_t nowMs) {
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match) {
        // This request and AutoRoll report a missing match in their own packets instead of the
        // general error.
        SC_GAME_SELECT_MARKER_ERR err;
        err.eErrorCode = Code(MatchError::NotInMatch);
        return Send(uid, err);
    }
    Room* room = RoomOfUser(uid);
    match->SelectMarker(seat, serverToken, nowMs);
    Collect(*room);
}

void RoomService::TurnNext(std::int32_t uid, std::uint8_t playerOrder, std::int32_t checkCode,
                           std::int64_t nowMs) {
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match) return Error(uid, MatchError::NotInMatch);
    Room* room = RoomOfUser(uid);
    match->TurnNext(seat, playerOrder, checkCode, nowMs);
    Collect(*room);
}

void RoomService::AutoRoll(std::int32_t uid, std::uint8_t onOff) {
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match) {
        SC_GAME_DICE_AUTO_ROLL answer;
        answer.byOnOff = onOff;
        answer.byError = 2;
        return Send(uid, answer);
    }
    Room* room = RoomOfUser(uid);
    match->AutoRoll(seat, onOff);
    Collect(*room);
}

void RoomService::Chat(std::int32_t uid, const CS_ROOM_CHAT& req) {
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match) return Error(uid, MatchError::NotInMatch);
    Room* room = RoomOfUser(uid);
    match->Chat(seat, req.byChatType, req.iTargetUid, req.sChatContents);
    Collect(*room);
}

void RoomService::PlayInfoRequest(std::int32_t uid) {
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match) return Error(uid, MatchError::NotInMatch);
    match->Reconnect(seat);
    // A restarted client knows nothing of the room: its seat comes from the room report.
    SendRoomInfo(*RoomOfUser(uid), uid);
    Send(uid, match->PlayInfo(seat));
}

void RoomService::SignedIn(std::int32_t uid) {
    // The connection that sat in a waiting room was replaced, and the room went with it.
    if (Room* waiting = RoomOfUser(uid); waiting && !waiting->match) {
        LeaveWaitingRoom(*waiting, uid);
        return;
    }
    int seat = -1;
    OnlineMatch* match = RunningMatch(uid, seat);
    if (!match || match->Over()) return;
    match->Reconnect(seat);
    SC_ROOM_REJOIN_INFO rejoin;
    rejoin.iRoomNumber = match->RoomNumber();
    rejoin.byMyColor = match->Player(seat).color;
    Send(uid, rejoin);
}

// A waiting room loses the member as if it had asked to exit. In a running match the seat and the
// m_roomOfUser entry stay, so SignedIn can find the match again.
void RoomService::Dropped(std::int32_t uid, std::int64_t nowMs) {
    Room* room = RoomOfUser(uid);
    if (!room) return;
    if (!room->match) {
        ExitRequest(uid, nowMs);
        // The leaver's own answer has nowhere to go.
        std::erase_if(m_outbox, [&](const UserMessage& m) {
            return m.uid == uid && std::holds_alternative<SC_ROOM_MATCH_EXIT_RES>(m.message);
        });
        return;
    }
    room->match->Drop(room->match->SeatOfUid(uid), nowMs);
    Collect(*room);
}

// --- time -----------------------------------------------------------------------------------

void RoomService::Tick(std::int64_t nowMs) {
    // The rooms due, in number order as a walk over all rooms would run them.
    Reschedule();
    std::vector<std::int32_t> numbers;
    while (!m_due.empty() && m_due.top().ms <= nowMs) {
        const Due due = m_due.top();
        m_due.pop();
        Room* room = Find(due.number);
        if (!room || room->dueStamp != due.stamp || room->dueMs != due.ms) continue;
        room->dueMs.reset();
        Touch(*room);
        numbers.push_back(due.number);
    }
    std::sort(numbers.begin(), numbers.end());
    for (std::int32_t n : numbers) {
        Room* room = Find(n);
        if (!room) continue;
        if (room->match) {
            room->match->Tick(nowMs);
            Collect(*room);
        } else if (!room->friendRoom && nowMs - room->createdMs >= m_settings.botFillMs) {
            FillWithBots(*room, nowMs);
        }
    }
}

std::optional<std::int64_t> RoomService::DeadlineOf(const Room& room) const {
    if (room.match) return room.match->NextDeadline();
    if (!room.friendRoom) return room.createdMs + m_settings.botFillMs;
    return std::nullopt;
}

void RoomService::Touch(const Room& room) const {
    m_touched.push_back(room.number);
}

void RoomService::Reschedule() const {
    for (std::int32_t number : m_touched) {
        Room* room = Find(number);
        if (!room) continue;
        const auto due = DeadlineOf(*room);
        if (due == room->dueMs) continue;
        room->dueMs = due;
        room->dueStamp = ++m_stamp;
        if (due) m_due.push({*due, number, room->dueStamp});
    }
    m_touched.clear();
    // Entries left behind by moved deadlines are dropped as they come up; should they pile up
    // (deadlines that keep moving later), the heap is made again from the rooms.
    if (m_due.size() > 2 * m_rooms.size() + 1024) {
        std::vector<Due> live;
        live.reserve(m_rooms.size());
        for (const auto& [number, room] : m_rooms)
            if (room->dueMs) live.push_back({*room->dueMs, number, room->dueStamp});
        m_due = decltype(m_due)(std::greater<>(), std::move(live));
    }
}

std::optional<std::int64_t> RoomService::NextDeadline() const {
    Reschedule();
    while (!m_due.empty()) {
        const Due& due = m_due.top();
        const Room* room = Find(due.number);
        if (room && room->dueStamp == due.stamp && room->dueMs == due.ms) return due.ms;
        m_due.pop();
    }
    return std::nullopt;
}

}  // namespace server::match
