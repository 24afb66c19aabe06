// The attacks on accounts and rooms from one address: registrations past the per-address limit,
// friend-room numbers guessed one after another, and picture addresses that would mislead or
// reach into the viewers' own networks.
#include <chrono>
#include <random>
#include <string>
#include <thread>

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

// The code of the answer T (or of a pack error) to the request just sent.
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

}  // namespace

// One address registers as many accounts as it may, then a few more: those must answer 4.
void HostileRun::RegistrationFlood() {
    Tally& past = NewTally("registrations past the per-address limit", false, {4});
    while (!Stopping()) {
        const std::string address = NextAddress();
        for (int i = 0; i < m_o.registrationsPerAddress + 3 && !Stopping(); ++i) {
            RawConnection c;
            if (!c.Open(address, m_o.host, m_o.port) || !c.KeyExchange()) {
                Pause(50);
                continue;
            }
            const int n = m_nextAccount++;
            CS_MEMBER_REGIST_REQ reg;
            reg.bFlatformType = 2;
            reg.szPlatformId = "hostile-f" + std::to_string(n);
            reg.szNickname = "Hf" + std::to_string(n);
            reg.szNationCode = "KR";
            c.Send(reg);
            const int code = AnswerCode<SC_MEMBER_REGIST_RES>(c);
            if (i >= m_o.registrationsPerAddress) Count(past, code == 0 ? Sound : code);
        }
        Pause(2000);  // the store's writes are the event loop's time: a wave, then a pause
    }
}

// A signed-in account tries room numbers within the request rate: past the limit of joins that
// find no room, every join must answer 4.
void HostileRun::RoomGuessing() {
    Tally& t = NewTally("friend-room number guessing", false, {45, 4});
    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<std::int32_t> number(100000, 999999);
    while (!Stopping()) {
        RawConnection c;
        const int n = m_nextAccount++;
        if (!c.Open(NextAddress(), m_o.host, m_o.port) ||
            !c.SignIn("hostile-g" + std::to_string(n), "Hg" + std::to_string(n))) {
            Pause(100);
            continue;
        }
        int notFound = 0;
        for (int i = 0; i < m_o.failedRoomJoins + 20 && !Stopping() && !c.Closed(); ++i) {
            CS_ROOM_JOIN_REQ join;
            join.iRoomNumber = number(random);
            c.Send(join);
            int code = AnswerCode<SC_ROOM_JOIN_RES>(c);
            if (code == 45 && ++notFound > m_o.failedRoomJoins) code = Sound;  // guessing went on
            if (code == 0) code = Sound;                                       // a guess found a room
            Count(t, code);
            Pause(40);  // within the request rate: refused, not cut off
        }
    }
}

// Picture addresses with bidi marks, controls, quotes, other schemes and LAN hosts: each must be
// refused with 7 (the server must not take private hosts: Server.AllowPrivatePicHosts=off).
void HostileRun::BadPictures() {
    Tally& t = NewTally("bad picture addresses", false, {7});
    const std::vector<std::string> urls = {
        "https://pics.example.com/\xE2\x80\x8Fgnp.exe",  // right-to-left mark
        "https://pics.example.com/\xE2\x80\xAEgnp.exe",  // right-to-left override
        "https://pics.example.com/\xC2\x9B"
        "31m",                                // C1 control
        "https://pics.example.com/\x1B[31m",  // C0 control
        "https://pics.example.com/\"onerror=\"alert(1)",
        "https://pics.example.com/'><img src=x>",
        "javascript:alert(1)",
        "file:///etc/passwd",
        "https://bank.example@pics.example.com/a.png",
        "http://192.168.0.1/router.png",
        "http://10.0.0.1/a.png",
        "http://169.254.169.254/latest/meta-data/",
        "http://127.0.0.1:7180/Status/Android_game_status.xml",
        "http://[::1]/a.png",
        "http://2130706433/a.png",
        "http://printer.local/a.png",
    };
    RawConnection c;
    RawConnection::Account me;
    auto signIn = [&] {
        const int n = m_nextAccount++;
        return c.Open(NextAddress(), m_o.host, m_o.port) &&
               c.SignIn("hostile-p" + std::to_string(n), "Hp" + std::to_string(n), &me);
    };
    if (!signIn()) return;
    for (std::size_t i = 0; !Stopping(); ++i) {
        CS_MEMBER_EDIT_REQ edit;
        edit.iUid = me.uid;
        edit.szNationCode = "KR";
        edit.szPicImgUrl = urls[i % urls.size()];
        c.Send(edit);
        const int code = AnswerCode<SC_MEMBER_EDIT_RES>(c);
        Count(t, code == 0 ? Sound : code);
        if (c.Closed() && !signIn()) return;
        Pause(60);
    }
}

}  // namespace hostile
