// The attacks on money and on what one request may cost: buddy requests flooding one account
// from throwaway accounts (with the longest picture addresses), one account asking everybody,
// the flooded accounts asking for their lists again and again, and games against the computer
// ended at once, over and over, for their reward.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "tools/hostile/HostileRun.h"
#include "tools/hostile/RawConnection.h"

namespace hostile {
namespace {

constexpr int Closed = -1000;
constexpr int Silent = -1001;
constexpr int Sound = -1002;

void Pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void Count(Tally& t, int outcome) {
    ++t.tries;
    if (outcome == Closed)
        t.Closed();
    else if (outcome == Silent || outcome == Sound)
        ++t.answered;
    else
        t.Code(outcome);
}

template <class T>
int AnswerCode(RawConnection& c) {
    const auto end = RawConnection::Now() + 2000;
    while (RawConnection::Now() < end) {
        auto m = c.Receive(static_cast<int>(end - RawConnection::Now()));
        if (!m) return c.Closed() ? Closed : Silent;
        if (const T* t = std::get_if<T>(&*m)) return t->sErrorCode;
        if (const auto* e = std::get_if<SC_PACK_ERROR_CODE>(&*m)) return e->sErrorCode;
    }
    return Silent;
}

std::string LongPicture(int n) {
    std::string url = "https://pictures.example.org/" + std::to_string(n) + "/";
    url.resize(508, 'p');
    return url + ".png";  // 512 bytes, the longest allowed
}

// A throwaway account with the longest picture address, from `address`.
bool Throwaway(RawConnection& c, const std::string& address, const HostileOptions& o, int n) {
    if (!c.Open(address, o.host, o.port) || !c.KeyExchange()) return false;
    CS_MEMBER_REGIST_REQ reg;
    reg.bFlatformType = 2;
    reg.szPlatformId = "hostile-b" + std::to_string(n);
    reg.szNickname = "Hb" + std::to_string(n);
    reg.szNationCode = "KR";
    reg.szPicImgUrl = LongPicture(n);
    c.Send(reg);
    auto r = c.Expect<SC_MEMBER_REGIST_RES>(3000);
    return r && r->sErrorCode == 0;
}

std::int16_t Request(RawConnection& c, std::int32_t target) {
    CS_BUDDIES_REGIST_REQ req;
    req.iTargetUid = target;
    c.Send(req);
    return static_cast<std::int16_t>(AnswerCode<SC_BUDDIES_REGIST_RES>(c));
}

// The list's entries, or a negative outcome: closed, or pages missing.
int ListEntries(RawConnection& c) {
    c.Send(CS_BUDDIES_LIST_REQ{});
    int entries = 0;
    bool first = false;
    const auto end = RawConnection::Now() + 5000;
    while (RawConnection::Now() < end) {
        auto m = c.Receive(static_cast<int>(end - RawConnection::Now()));
        if (!m) return c.Closed() ? Closed : Silent;
        if (const auto* page = std::get_if<SC_BUDDIES_LIST_INFO>(&*m)) {
            if (page->isPagingStart == 1) {
                first = true;
                entries = 0;
            }
            entries += static_cast<int>(page->buddyInfoList.size());
        }
        // An entry announced before the list ends with a done of its own: not the list's.
        if (std::get_if<SC_BUDDIES_LIST_DONE>(&*m) && first) return entries;
    }
    return Silent;
}

}  // namespace

// Throwaway accounts with long picture addresses ask a few victims to be buddies, as fast as
// registrations allow; past the victims' cap every request must answer 25. Each victim then
// asks for its list within the request rate: every list must come whole, and the victim must
// stay connected (its list may not overflow its send queue).
void HostileRun::BuddyFloods() {
    Tally& flood = NewTally("buddy requests past a victim's cap", false, {25});
    Tally& lists = NewTally("buddy lists of flooded victims, asked for again and again", false, {0});
    constexpr int Victims = 4;
    std::vector<RawConnection> victims(Victims);
    std::vector<std::int32_t> uids;
    for (int v = 0; v < Victims; ++v) {
        RawConnection::Account a;
        const int n = m_nextAccount++;
        if (!victims[static_cast<std::size_t>(v)].Open(NextAddress(), m_o.host, m_o.port) ||
            !victims[static_cast<std::size_t>(v)].SignIn("hostile-bv" + std::to_string(n),
                                                         "Hbv" + std::to_string(n), &a))
            return;
        uids.push_back(a.uid);
    }
    std::vector<int> accepted(Victims, 0);
    // Registrations are limited per address: a fresh source address every few accounts.
    std::string address = NextAddress();
    int onAddress = 0;
    int listRound = 0;
    while (!Stopping()) {
        if (++onAddress > m_o.registrationsPerAddress - 2) {
            address = NextAddress();
            onAddress = 0;
        }
        RawConnection c;
        if (Throwaway(c, address, m_o, m_nextAccount++)) {
            for (int v = 0; v < Victims && !Stopping(); ++v) {
                const int code = Request(c, uids[static_cast<std::size_t>(v)]);
                if (code == 0 && ++accepted[static_cast<std::size_t>(v)] <= m_o.buddyRequestCap) continue;
                Count(flood, code == 0 ? Sound : code);
            }
        }
        // Every few throwaways, each victim asks for its list twice in a row.
        if (++listRound % 5 != 0) continue;
        for (int v = 0; v < Victims && !Stopping(); ++v) {
            auto& victim = victims[static_cast<std::size_t>(v)];
            for (int k = 0; k < 2; ++k) {
                const int got = ListEntries(victim);
                const int want = std::min(accepted[static_cast<std::size_t>(v)], m_o.buddyRequestCap);
                if (got == Closed || got == Silent)
                    Count(lists, got);
                else
                    // Every flooding request is listed (other families' requests may be too).
                    Count(lists, got >= want && got <= m_o.buddyRequestCap ? 0 : Sound);
                if (victim.Closed()) return;
                Pause(40);  // 25 a second: within the request rate
            }
        }
    }
}

// One account asks every account it can name (ids are sequential) to be its buddy: past its cap
// of unanswered requests every request must answer 26 (or the refusal the target has anyway).
void HostileRun::BuddyAskEverybody() {
    Tally& t = NewTally("buddy requests past the sender's cap", false, {26, 10, 13, 25, 11, 12});
    RawConnection c;
    RawConnection::Account me;
    const int n = m_nextAccount++;
    if (!c.Open(NextAddress(), m_o.host, m_o.port) ||
        !c.SignIn("hostile-ba" + std::to_string(n), "Hba" + std::to_string(n), &me))
        return;
    int accepted = 0;
    for (std::int32_t target = 1; !Stopping() && !c.Closed(); ++target) {
        if (target == me.uid) continue;
        const int code = Request(c, target);
        if (code == 0 && ++accepted <= m_o.buddySentCap) continue;
        Count(t, code == 0 ? Sound : code);
        if (target > 5000) target = 0;
        Pause(40);
    }
}

// Start and end a game against the computer at once, with the best rank of six seats, again and
// again within the request rate: no end comes the minimum game time after its start, so each
// must answer 24 and pay nothing.
void HostileRun::ComputerPayLoop() {
    Tally& t = NewTally("games against the computer ended at once, in a loop", false, {24, 8});
    RawConnection c;
    RawConnection::Account me;
    const int n = m_nextAccount++;
    if (!c.Open(NextAddress(), m_o.host, m_o.port) ||
        !c.SignIn("hostile-c" + std::to_string(n), "Hc" + std::to_string(n), &me))
        return;
    while (!Stopping() && !c.Closed()) {
        c.Send(CS_PLAY_COM_START{});
        if (AnswerCode<SC_PLAY_COM_START_RES>(c) != 0) {
            Count(t, c.Closed() ? Closed : Sound);
            break;
        }
        CS_PLAY_COM_END end;
        end.byPlayerCount = 6;
        end.byRank = 1;
        c.Send(end);
        const int code = AnswerCode<SC_PLAY_COM_END_RES>(c);
        Count(t, code == 0 ? Sound : code);
        Pause(80);  // two requests per round: within the request rate
    }
    // Nothing was paid: the coins are those of the sign-in.
    RawConnection again;
    RawConnection::Account after;
    if (again.Open(NextAddress(), m_o.host, m_o.port) &&
        again.SignIn("hostile-c" + std::to_string(n), "Hc" + std::to_string(n), &after) &&
        after.coins != me.coins)
        Count(t, Sound);
}

}  // namespace hostile
