#include "tools/hostile/HostileRun.h"

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "tools/hostile/RawConnection.h"

namespace hostile {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int Closed = -1000;   // the outcome of a request the server answered by closing
constexpr int Silent = -1001;   // neither closed nor answered in time
constexpr int Sound = -1002;    // answered as if the request were sound
thread_local int t_family = 0;  // the family of attacks this thread runs

void Sleep(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

// A packet as bytes: the length field, the id, a clear header (flag off) with the check byte
// given, then the body.
std::vector<std::uint8_t> Packet(int len, int id, const std::vector<std::uint8_t>& body,
                                 std::uint8_t check = SimpleCrypt::CheckByte) {
    std::vector<std::uint8_t> p = {static_cast<std::uint8_t>(len & 0xff), static_cast<std::uint8_t>(len >> 8),
                                   static_cast<std::uint8_t>(id & 0xff), static_cast<std::uint8_t>(id >> 8)};
    p.resize(HEADER::SIZE - 1, 0);
    p.push_back(check);
    p.insert(p.end(), body.begin(), body.end());
    return p;
}
std::vector<std::uint8_t> Packet(int id, const std::vector<std::uint8_t>& body,
                                 std::uint8_t check = SimpleCrypt::CheckByte) {
    return Packet(static_cast<int>(HEADER::SIZE + body.size()), id, body, check);
}

// The code a refused request's answer carries: reads until an answer of type T or a pack error.
template <class T>
int CodeOf(RawConnection& c, const std::function<int(const T&)>& code, int waitMs = 2000) {
    const auto end = RawConnection::Now() + waitMs;
    while (RawConnection::Now() < end) {
        auto m = c.Receive(static_cast<int>(end - RawConnection::Now()));
        if (!m) return c.Closed() ? Closed : Silent;
        if (const T* t = std::get_if<T>(&*m)) return code(*t);
        if (const auto* e = std::get_if<SC_PACK_ERROR_CODE>(&*m)) return e->sErrorCode;
    }
    return Silent;
}
template <class T>
int ErrorOf(RawConnection& c) {
    return CodeOf<T>(c, [](const T& t) { return t.sErrorCode; });
}

void Record(Tally& t, int outcome) {
    ++t.tries;
    if (outcome == Closed)
        t.Closed();
    else if (outcome == Silent || outcome == Sound)
        ++t.answered;
    else
        t.Code(outcome);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(
        std::min<double>(static_cast<double>(v.size() - 1), p * static_cast<double>(v.size()) - 1 + 0.999));
    return v[i];
}

}  // namespace

bool Tally::Ok() const {
    if (tries == 0 || answered > 0) return false;
    if (openAtEnd > 0 && !openIsFine) return false;
    if (closed > 0 && !wantClose) return false;
    for (const auto& [code, n] : codes)
        if (!wantCodes.count(code)) return false;
    return true;
}

std::string Tally::Outcome() const {
    std::ostringstream s;
    bool first = true;
    auto sep = [&] {
        if (!first) s << ", ";
        first = false;
    };
    if (closed) {
        sep();
        s << "closed " << closed;
    }
    for (const auto& [code, n] : codes) {
        sep();
        s << "code " << code << " x" << n;
    }
    if (answered) {
        sep();
        s << "ANSWERED " << answered;
    }
    if (openAtEnd) {
        sep();
        s << "open at end " << openAtEnd;
    }
    if (first) s << "-";
    return s.str();
}

Tally& HostileRun::NewTally(const std::string& name, bool wantClose, std::set<int> codes, bool openIsFine) {
    std::lock_guard lock(m_tallyLock);
    Tally& t = m_tallies.emplace_back();
    t.name = name;
    t.family = t_family;
    t.wantClose = wantClose;
    t.wantCodes = std::move(codes);
    t.openIsFine = openIsFine;
    return t;
}

std::string HostileRun::NextAddress() {
    // 127.a.b.c with b and c in 1..254 and a from 2: never 127.0.0.1, the good client's.
    const std::uint32_t n = m_nextAddress++;
    const std::uint32_t c = n % 254 + 1;
    const std::uint32_t b = (n / 254) % 254 + 1;
    const std::uint32_t a = 2 + n / (254 * 254);
    return "127." + std::to_string(a % 256) + "." + std::to_string(b) + "." + std::to_string(c);
}

// --- the well-behaved client ----------------------------------------------------------------

void HostileRun::GoodClient() {
    RawConnection c;
    RawConnection::Account before;
    auto signIn = [&] {
        return c.Open("127.0.0.1", m_o.host, m_o.port) && c.SignIn("hostile-good", "GoodUser", &before);
    };
    if (!signIn()) {
        m_good.state = "the well-behaved client could not sign in";
        m_victimUid = -1;
        return;
    }
    // Its friend room: an attack on it would show as a room message or a changed answer below.
    CS_ROOM_MAKE_REQ make;
    make.byMaxPlayer = 2;
    c.Send(make);
    const bool roomMade = ErrorOf<SC_ROOM_MAKE_RES>(c) == 0;
    m_victimUid = before.uid;
    const int gapMs = 1000 / std::max(1, m_o.goodRate);
    for (long i = 0; !Stopping(); ++i) {
        const auto sent = Clock::now();
        bool answered = false;
        if (i % 2 == 0) {
            c.Send(CS_CLIENT_ALIVE_SND{});
            answered = c.Expect<SC_CLIENT_ALIVE_RET>(2000).has_value();
        } else {
            c.Send(CS_LOBBY_ENTER_REQ{});
            answered = c.Expect<SC_LOBBY_ENTER_RES>(2000).has_value();
        }
        ++m_good.requests;
        if (answered) {
            m_good.latenciesMs.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        } else {
            ++m_good.missed;
            if (c.Closed()) {
                ++m_good.reconnects;
                if (!signIn()) break;
            }
        }
        const auto next = sent + std::chrono::milliseconds(gapMs);
        std::this_thread::sleep_until(next);
    }
    // Still in its room, and its account as it was when signed in afresh.
    c.Send(make);
    const bool roomKept = roomMade && ErrorOf<SC_ROOM_MAKE_RES>(c) == 44;
    c.Close();
    Sleep(200);
    RawConnection again;
    RawConnection::Account after;
    const bool back =
        again.Open("127.0.0.1", m_o.host, m_o.port) && again.SignIn("hostile-good", "GoodUser", &after);
    m_good.stateKept = roomKept && back && after.coins == before.coins && after.crystals == before.crystals &&
                       after.nation == before.nation && after.avatar == before.avatar;
    std::ostringstream s;
    s << "coins " << before.coins << " -> " << after.coins << ", crystals " << before.crystals << " -> "
      << after.crystals << ", nation " << before.nation << " -> " << after.nation << ", room "
      << (roomKept ? "kept" : "LOST");
    m_good.state = s.str();
}

// --- bad bytes, one connection each ---------------------------------------------------------

void HostileRun::Framing() {
    struct Case {
        Tally* tally;
        bool keyed;
        std::function<std::vector<std::uint8_t>(RawConnection&)> bytes;
    };
    auto fixed = [](std::vector<std::uint8_t> b) { return [b](RawConnection&) { return b; }; };
    const int alive = static_cast<int>(C2S::CS_CLIENT_ALIVE_SND);
    const int key = static_cast<int>(C2S::CS_ENCRYPT_KEY_REQ);
    const int login = static_cast<int>(C2S::CS_LOGIN_REQ);
    std::vector<Case> cases = {
        {&NewTally("length below the header (13)", true), false, fixed(Packet(13, alive, {}))},
        {&NewTally("length above 8192", true), false, fixed(Packet(8193, alive, {}))},
        {&NewTally("body longer than its message", true), false, fixed(Packet(key, {1, 0, 0, 0, 9, 9}))},
        {&NewTally("body shorter than its message", true), false, fixed(Packet(key, {1, 0}))},
        {&NewTally("id above the table (692)", true), false, fixed(Packet(692, {}))},
        {&NewTally("body above the size limit", true), true,
         fixed(Packet(login, std::vector<std::uint8_t>(5000, 'x')))},
        {&NewTally("wrong check byte", true), true, fixed(Packet(alive, {}, 0x00))},
        {&NewTally("huge count: a text past its body", true), true,
         fixed(Packet(login, {2, 0xff, 0xff, 'x', 0, 0, 0}))},
        {&NewTally("unknown id (350)", false, {21}), true, fixed(Packet(350, {1, 2, 3}))},
        {&NewTally("login before the key exchange", false, {19}), false,
         [](RawConnection& c) {
             CS_LOGIN_REQ r;
             r.bFlatformType = 2;
             r.szFlatformId = "hostile-good";
             return c.Bytes(r);
         }},
        {&NewTally("spin before the key exchange", false, {19}), false,
         [](RawConnection& c) { return c.Bytes(CS_SPIN_REQ{}); }},
        {&NewTally("second key exchange", false, {20}), true,
         [](RawConnection& c) {
             CS_ENCRYPT_KEY_REQ r;
             r.iClientPacketVersion = 1;
             return c.Bytes(r);
         }},
    };
    for (std::size_t i = 0; !Stopping(); ++i) {
        Case& k = cases[i % cases.size()];
        RawConnection c;
        if (!c.Open(NextAddress(), m_o.host, m_o.port) || (k.keyed && !c.KeyExchange())) {
            Sleep(50);
            continue;
        }
        c.SendRaw(k.bytes(c));
        int outcome = Silent;
        if (auto m = c.Receive(2000)) {
            const auto* e = std::get_if<SC_PACK_ERROR_CODE>(&*m);
            outcome = e ? e->sErrorCode : Sound;
        } else if (c.Closed()) {
            outcome = Closed;
        }
        Record(*k.tally, outcome);
        Sleep(20);
    }
}

// --- requests aimed at another user, huge counts, rewards past their limit -------------------

void HostileRun::Refusals() {
    using Ask = std::function<int(RawConnection&)>;
    const std::int32_t victim = m_victimUid;
    struct Case {
        Tally* tally;
        Ask ask;
    };
    auto send = [](auto req, Ask read) {
        return [req, read](RawConnection& c) {
            c.Send(req);
            return read(c);
        };
    };
    CS_MEMBER_EDIT_REQ edit;
    edit.iUid = victim;
    edit.szNationCode = "US";
    edit.bAvatarIcon = 9;
    CS_BUDDIES_ACCEPT_REQ accept;
    accept.iTargetUid = victim;
    accept.byAccept = 1;
    CS_BUDDIES_DELETE_REQ del;
    del.iTargetUid = victim;
    CS_GAME_DICE_ROLL roll;
    roll.byDiceGague = 106;
    CS_GAME_SELECT_MARKER pick;
    pick.byMarkerIndex = 11;
    CS_GAME_TURN_NEXT next;
    next.iCheckCode = 12345;
    CS_ROOM_CHAT emoticon;
    emoticon.byChatType = 1;
    emoticon.iTargetUid = victim;
    CS_PLAY_COM_END comEnd;
    comEnd.byPlayerCount = 255;
    comEnd.byRank = 1;
    CS_ROOM_MAKE_REQ stake;
    stake.iBetMoney = 0x7fffffff;
    stake.byMaxPlayer = 2;
    CS_ROOM_MATCH_REQ seats;
    seats.byMaxPlayer = 255;
    CS_SPIN_REQ freeSpin;
    CS_SPIN_REQ videoSpin;
    videoSpin.byIsSpinType = 2;
    CS_ADS_REWARD_REQ coinVideo;
    CS_ADS_REWARD_REQ crystalVideo;
    crystalVideo.byIsCrystal = 1;
    auto spinCode = [](RawConnection& c) {
        return CodeOf<SC_SPIN_RES>(c, [](const SC_SPIN_RES& r) { return r.sErrorCode; });
    };
    auto paid = [](RawConnection& c) {
        return CodeOf<SC_ADS_REWARD_RES>(c, [](const SC_ADS_REWARD_RES& r) { return r.iReward; });
    };
    std::vector<Case> cases = {
        {&NewTally("edit another user's profile", false, {7}), send(edit, ErrorOf<SC_MEMBER_EDIT_RES>)},
        {&NewTally("accept a request never sent", false, {10}), send(accept, ErrorOf<SC_BUDDIES_ACCEPT_RES>)},
        {&NewTally("delete a buddy it is not", false, {10}), send(del, ErrorOf<SC_BUDDIES_DELETE_RES>)},
        {&NewTally("start another user's room", false, {48}),
         send(CS_ROOM_GAME_START_REQ{}, ErrorOf<SC_ROOM_GAME_START_ERR>)},
        {&NewTally("leave a room it is not in", false, {48}),
         send(CS_ROOM_EXIT_REQ{}, ErrorOf<SC_ROOM_MATCH_EXIT_RES>)},
        {&NewTally("roll in a seat it has not", false, {60}), send(roll, ErrorOf<SC_PACK_ERROR_CODE>)},
        {&NewTally("choose a token in a seat it has not", false, {60}),
         send(pick,
              [](RawConnection& c) {
                  return CodeOf<SC_GAME_SELECT_MARKER_ERR>(
                      c, [](const SC_GAME_SELECT_MARKER_ERR& e) { return e.eErrorCode; });
              })},
        {&NewTally("acknowledge a turn of no match", false, {60}), send(next, ErrorOf<SC_PACK_ERROR_CODE>)},
        {&NewTally("emoticon at a user of another room", false, {60}),
         send(emoticon, ErrorOf<SC_PACK_ERROR_CODE>)},
        {&NewTally("huge count: seats against the computer", false, {7}),
         send(comEnd, ErrorOf<SC_PLAY_COM_END_RES>)},
        {&NewTally("huge count: stake row", false, {40}), send(stake, ErrorOf<SC_ROOM_MAKE_RES>)},
        {&NewTally("huge count: seats to match", false, {41}), send(seats, ErrorOf<SC_ROOM_MATCH_RES>)},
        {&NewTally("free spin past the day's", false, {8, 9}), send(freeSpin, spinCode)},
        {&NewTally("video spin past the day's", false, {8, 9}), send(videoSpin, spinCode)},
        {&NewTally("coin video past the day's (pays)", false, {0}), send(coinVideo, paid)},
        {&NewTally("crystal video past the day's (pays)", false, {0}), send(crystalVideo, paid)},
    };
    RawConnection c;
    auto signIn = [&] {
        const int n = m_nextAccount++;
        if (!c.Open(NextAddress(), m_o.host, m_o.port) ||
            !c.SignIn("hostile-r" + std::to_string(n), "Hr" + std::to_string(n)))
            return false;
        // The day's rewards are used up first: from here each is past its limit.
        for (int i = 0; i < 12; ++i) {
            for (const auto* r : {&freeSpin, &videoSpin}) {
                c.Send(*r);
                spinCode(c);
            }
            for (const auto* r : {&coinVideo, &crystalVideo}) {
                c.Send(*r);
                paid(c);
            }
        }
        return true;
    };
    if (!signIn()) return;
    for (std::size_t i = 0; !Stopping(); ++i) {
        Case& k = cases[i % cases.size()];
        const int outcome = k.ask(c);
        Record(*k.tally, outcome);
        if (c.Closed() && !signIn()) return;
        Sleep(60);  // within the request rate: these must be refused, not cut off
    }
}

// --- floods: far above the request rate from many connections --------------------------------

void HostileRun::Floods() {
    Tally& t = NewTally("flood of requests", true);
    const std::vector<std::uint8_t> one = Packet(static_cast<int>(C2S::CS_CLIENT_ALIVE_SND), {});
    std::vector<std::uint8_t> burst;
    for (int i = 0; i < 400; ++i) burst.insert(burst.end(), one.begin(), one.end());
    while (!Stopping()) {
        std::vector<RawConnection> wave(static_cast<std::size_t>(m_o.flooders));
        for (auto& c : wave)
            if (c.Open(NextAddress(), m_o.host, m_o.port) && c.KeyExchange()) c.SendRaw(burst);
        for (auto& c : wave) {
            if (!c.IsOpen()) continue;
            Record(t, c.WaitClosed(3000) ? Closed : Silent);
        }
        Sleep(100);
    }
}

// --- half-open connections and trickles ------------------------------------------------------

void HostileRun::HalfOpen() {
    Tally& silent = NewTally("half-open (never sends)", true, {}, true);
    Tally& trickle = NewTally("trickle (a byte now and then)", true, {}, true);
    Tally& capped = NewTally("past the per-address cap", true);
    struct Held {
        RawConnection c;
        std::int64_t opened = 0;
        std::int64_t lastByte = 0;
        int sent = 0;
        bool trickles = false;
    };
    std::vector<Held> held(static_cast<std::size_t>(m_o.halfOpen + m_o.trickles));
    std::string address;
    int onAddress = 0;
    auto open = [&](Held& h) {
        if (address.empty() || onAddress >= std::max(1, m_o.perAddress - 2)) {
            address = NextAddress();
            onAddress = 0;
        }
        ++onAddress;
        ++(h.trickles ? trickle : silent).tries;  // each connection opened is one try
        h.opened = RawConnection::Now();
        h.lastByte = h.opened;
        h.sent = 0;
        return h.c.Open(address, m_o.host, m_o.port);
    };
    for (std::size_t i = 0; i < held.size() && !Stopping(); ++i) {
        held[i].trickles = i >= static_cast<std::size_t>(m_o.halfOpen);
        open(held[i]);
    }
    const std::vector<std::uint8_t> header = Packet(static_cast<int>(C2S::CS_CLIENT_ALIVE_SND), {});
    std::int64_t nextCapCheck = 0;
    const std::int64_t deadlineMs = m_o.keyDeadlineSec * 1000L;
    while (!Stopping()) {
        std::vector<pollfd> fds;
        std::vector<Held*> who;
        for (auto& h : held)
            if (h.c.IsOpen()) {
                fds.push_back({h.c.Fd(), POLLIN, 0});
                who.push_back(&h);
            }
        ::poll(fds.data(), fds.size(), 200);
        const auto now = RawConnection::Now();
        for (std::size_t i = 0; i < fds.size(); ++i) {
            Held& h = *who[i];
            Tally& t = h.trickles ? trickle : silent;
            if (fds[i].revents & (POLLIN | POLLHUP | POLLERR)) {
                if (!h.c.Drain()) {
                    // Closed: at its deadline it is right; far past it, the deadline did not hold.
                    if (now - h.opened <= deadlineMs + 3000)
                        t.Closed();
                    else
                        ++t.answered;
                    open(h);
                }
                continue;
            }
            if (now - h.opened > deadlineMs + 3000) {
                ++t.answered;  // open far past the deadline
                open(h);
                continue;
            }
            // A trickle sends one header byte every two seconds and never a whole header.
            if (h.trickles && now - h.lastByte >= 2000 && h.sent < HEADER::SIZE - 1) {
                h.c.SendRaw(std::span(header).subspan(static_cast<std::size_t>(h.sent), 1), true);
                ++h.sent;
                h.lastByte = now;
            }
        }
        // Every five seconds: one address opens the cap's worth and then a few more.
        if (now >= nextCapCheck) {
            nextCapCheck = now + 5000;
            const std::string one = NextAddress();
            std::vector<RawConnection> full(static_cast<std::size_t>(m_o.perAddress));
            for (auto& c : full) c.Open(one, m_o.host, m_o.port);
            Sleep(200);
            for (int i = 0; i < 4; ++i) {
                RawConnection extra;
                if (!extra.Open(one, m_o.host, m_o.port)) {
                    Record(capped, Closed);  // refused at connect
                    continue;
                }
                Record(capped, extra.WaitClosed(1000) ? Closed : Silent);
            }
        }
    }
    for (auto& h : held)
        if (h.c.IsOpen() && h.c.Drain()) {
            Tally& t = h.trickles ? trickle : silent;
            ++t.openAtEnd;  // within their deadline
        }
}

// --- slow readers -----------------------------------------------------------------------------

void HostileRun::SlowReaders() {
    Tally& inRate = NewTally("slow reader within the rate", true, {}, true);
    Tally& burst = NewTally("slow reader with a burst", true);
    auto signIn = [&](RawConnection& c) {
        const int n = m_nextAccount++;
        return c.Open(NextAddress(), m_o.host, m_o.port, 4096) &&
               c.SignIn("hostile-s" + std::to_string(n), "Hs" + std::to_string(n));
    };
    std::vector<RawConnection> readers(static_cast<std::size_t>(m_o.slowReaders));
    for (auto& c : readers)
        if (signIn(c)) ++inRate.tries;
    std::int64_t nextBurst = 0;
    while (!Stopping()) {
        for (auto& c : readers)
            if (c.IsOpen() && !c.Send(CS_LOBBY_ENTER_REQ{})) {
                inRate.Closed();
                if (signIn(c)) ++inRate.tries;
            }
        const auto now = RawConnection::Now();
        if (now >= nextBurst) {
            // Thousands of requests at once and never a read: cut off, then dropped in the
            // linger time even though its answers cannot go out.
            nextBurst = now + 3000;
            RawConnection b;
            if (signIn(b)) {
                std::vector<std::uint8_t> bytes;
                for (int i = 0; i < 3000; ++i) {
                    const auto one = b.Bytes(CS_LOBBY_ENTER_REQ{});
                    bytes.insert(bytes.end(), one.begin(), one.end());
                }
                b.SendRaw(bytes, true);
                Sleep(1000);
                Record(burst, b.WaitClosed(8000) ? Closed : Silent);
            }
        }
        Sleep(50);
    }
    for (auto& c : readers)
        if (c.IsOpen() && c.Drain()) ++inRate.openAtEnd;
}

// --- matches: old check codes replayed and rolls in another seat ------------------------------

void HostileRun::MatchReplays() {
    Tally& replay = NewTally("replay of an old turn's check code", false, {62, 66});
    Tally& forge = NewTally("roll in another seat's turn", false, {61, 62});
    Tally& honest = NewTally("honest play beside them (errors)", false, {});
    struct Seat {
        RawConnection c;
        std::int32_t uid = 0;
        int order = -1;
        bool replays = false;
        std::int32_t lastCode = 0;
        std::deque<Tally*> pending;  // whose error each refusal answers
        // Requests waiting for their time: a person's client shows each step before the next.
        std::deque<std::pair<std::int64_t, std::vector<std::uint8_t>>> later;
    };
    std::vector<Seat> seats(static_cast<std::size_t>(m_o.matchPairs * 2));
    auto match = [](Seat& s) {
        CS_ROOM_MATCH_REQ req;
        req.byMaxPlayer = 2;
        s.c.Send(req);
    };
    for (std::size_t i = 0; i < seats.size(); ++i) {
        Seat& s = seats[i];
        const int n = m_nextAccount++;
        RawConnection::Account a;
        if (!s.c.Open(NextAddress(), m_o.host, m_o.port) ||
            !s.c.SignIn("hostile-m" + std::to_string(n), "Hm" + std::to_string(n), &a))
            continue;
        s.uid = a.uid;
        s.replays = i % 2 == 0;
        match(s);
    }
    auto send = [](Seat& s, const auto& msg) {
        s.later.emplace_back(RawConnection::Now() + 150, s.c.Bytes(msg));
    };
    auto play = [&](Seat& s, const S2CMessage& msg) {
        if (const auto* info = std::get_if<SC_ROOM_INFO_SND>(&msg)) {
            for (const auto& p : info->lstPlayerInfos)
                if (p.iUid == s.uid) s.order = p.byPlayerOrder;
        } else if (std::holds_alternative<SC_ROOM_GAME_START>(msg)) {
            s.lastCode = 0;
            send(s, CS_GAME_LOAD_FIN{});
        } else if (const auto* ready = std::get_if<SC_GAME_TURN_DICE_READY>(&msg)) {
            CS_GAME_DICE_ROLL r;
            r.byDiceGague = 1;
            if (ready->byPlayerOrder == s.order) {
                send(s, r);
            } else if (s.replays) {
                send(s, r);
                s.pending.push_back(&forge);
            }
        } else if (const auto* offer = std::get_if<SC_GAME_SELECT_MARKER>(&msg)) {
            if (offer->byPlayerOrder != s.order) return;
            for (const auto& mi : offer->lstMarkers)
                if (mi.enableSelect) {
                    CS_GAME_SELECT_MARKER p;
                    p.byMarkerIndex = mi.byMarkerIndex;
                    send(s, p);
                    break;
                }
        } else if (const auto* fin = std::get_if<SC_GAME_TURN_FINISH>(&msg)) {
            ++honest.tries;  // turns acknowledged
            CS_GAME_TURN_NEXT next;
            next.byPlayerOrder = fin->byPlayerOrder;
            if (s.replays && s.lastCode != 0 && s.lastCode != fin->iCheckCode) {
                next.iCheckCode = s.lastCode;
                send(s, next);
                s.pending.push_back(&replay);
            }
            s.lastCode = fin->iCheckCode;
            next.iCheckCode = fin->iCheckCode;
            send(s, next);
        } else if (const auto* err = std::get_if<SC_PACK_ERROR_CODE>(&msg)) {
            if (s.pending.empty()) {
                honest.Code(err->sErrorCode);  // a sound request refused
            } else {
                Record(*s.pending.front(), err->sErrorCode);
                s.pending.pop_front();
            }
        } else if (std::holds_alternative<SC_GAME_OVER>(msg)) {
            s.pending.clear();
            s.order = -1;
            match(s);  // the next match
        } else if (const auto* res = std::get_if<SC_ROOM_MATCH_RES>(&msg)) {
            if (res->sErrorCode != 0) honest.Code(res->sErrorCode);
        }
    };
    while (!Stopping()) {
        std::vector<pollfd> fds;
        std::vector<Seat*> who;
        for (auto& s : seats)
            if (s.c.IsOpen()) {
                fds.push_back({s.c.Fd(), POLLIN, 0});
                who.push_back(&s);
            }
        if (fds.empty()) return;
        ::poll(fds.data(), fds.size(), 20);
        const auto now = RawConnection::Now();
        for (Seat* seat : who) {
            Seat& s = *seat;
            while (!s.later.empty() && s.later.front().first <= now) {
                s.c.SendRaw(s.later.front().second);
                s.later.pop_front();
            }
            while (auto m = s.c.Receive(0)) play(s, *m);
            if (s.c.Closed()) {
                honest.Closed();
                s.c.Close();
            }
        }
    }
}
// --- the run ------------------------------------------------------------------------------------

bool HostileRun::Run() {
    const auto start = Clock::now();
    std::thread good([this] { GoodClient(); });
    while (m_victimUid == 0) Sleep(10);
    if (m_victimUid < 0) {
        good.join();
        std::printf("dorvani-hostile: %s\nFAIL\n", m_good.state.c_str());
        return false;
    }
    std::vector<std::thread> attacks;
    std::vector<void (HostileRun::*)()> families = {&HostileRun::Framing,      &HostileRun::Refusals,
                                                    &HostileRun::MatchReplays, &HostileRun::Floods,
                                                    &HostileRun::HalfOpen,     &HostileRun::SlowReaders};
    for (auto f : {&HostileRun::RegistrationFlood, &HostileRun::RoomGuessing, &HostileRun::BadPictures})
        families.push_back(f);
    for (auto f : {&HostileRun::BuddyFloods, &HostileRun::BuddyAskEverybody, &HostileRun::ComputerPayLoop})
        families.push_back(f);
    if (m_o.httpPort > 0)
        for (auto f :
             {&HostileRun::HttpHeaderStream, &HostileRun::HttpSlowClients, &HostileRun::HttpConnectionFlood})
            families.push_back(f);
    for (std::size_t f = 0; f < families.size(); ++f)
        attacks.emplace_back([this, f, run = families[f]] {
            t_family = static_cast<int>(f);
            (this->*run)();
        });
    std::this_thread::sleep_until(start + std::chrono::seconds(m_o.seconds));
    m_stop = true;
    for (auto& t : attacks) t.join();
    good.join();
    const double took = std::chrono::duration<double>(Clock::now() - start).count();

    bool pass = true;
    std::printf("dorvani-hostile: %.0f s against %s:%d\n\n", took, m_o.host.c_str(), m_o.port);
    std::printf("%-40s %8s  %-6s  %s\n", "attack", "tries", "result", "what the server did");
    std::stable_sort(m_tallies.begin(), m_tallies.end(),
                     [](const Tally& a, const Tally& b) { return a.family < b.family; });
    for (const Tally& t : m_tallies) {
        const bool ok = t.Ok();
        pass = pass && ok;
        std::printf("%-40s %8ld  %-6s  %s\n", t.name.c_str(), t.tries, ok ? "ok" : "FAULT",
                    t.Outcome().c_str());
    }
    const double p50 = Percentile(m_good.latenciesMs, 0.50);
    const double p99 = Percentile(m_good.latenciesMs, 0.99);
    const double worst = m_good.latenciesMs.empty()
                             ? 0
                             : *std::max_element(m_good.latenciesMs.begin(), m_good.latenciesMs.end());
    std::printf(
        "\nwell-behaved client: %ld requests, %ld unanswered, %ld reconnects; p50 %.2f ms, p99 %.2f ms, "
        "max %.2f ms (target p99 < %.0f ms)\n",
        m_good.requests, m_good.missed, m_good.reconnects, p50, p99, worst, m_o.p99TargetMs);
    std::printf("its account afterwards: %s\n", m_good.state.c_str());
    pass = pass && m_good.requests > 0 && m_good.missed == 0 && m_good.reconnects == 0 &&
           p99 < m_o.p99TargetMs && m_good.stateKept;
    std::printf("%s\n", pass ? "PASS" : "FAIL");
    return pass;
}

}  // namespace hostile
