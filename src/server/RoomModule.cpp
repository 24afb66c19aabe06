#include "server/RoomModule.h"

#include <chrono>

#include "protocol/GameMessages.h"
#include "protocol/RoomMessages.h"
#include "server/Economy.h"

namespace server {
// Returns the first problem found, or nothing when all is well. It belongs before MatchSettingsOf,
// which narrows and multiplies without checking.
std::optional<std::string> CheckMatchSettings(const ServerSettings& s) {
    auto range = [](const char* key, int v, int lo, int hi) -> std::optional<std::string> {
        if (v >= lo && v <= hi) return std::nullopt;
        return std::string("Match.") + key + " must lie in " + std::to_string(lo) + ".." + std::to_string(hi);
    };
    // A day in milliseconds, 86400000, fits an int. Used as `day / 1000` it limits the bot fill
    // time to 86400 seconds, which keeps the later conversion to milliseconds within an int as
    // well.
    const int day = 24 * 3600 * 1000;
    for (auto e : {range("TurnWaitSec", s.MatchTurnWaitSec, 1, 255),
                   range("WaitPoints", s.MatchWaitPoints, 1, 255), range("GraceMs", s.MatchGraceMs, 0, 60000),
                   range("TurnNextWaitMs", s.MatchTurnNextWaitMs, 0, 600000),
                   range("ChancePriceGem", s.MatchChancePriceGem, 0, 1000000),
                   range("BotThinkMs", s.MatchBotThinkMs, 0, 60000),
                   range("ServerPlayMs", s.MatchServerPlayMs, 0, 60000),
                   range("LoadWaitSec", s.MatchLoadWaitSec, 1, 3600),
                   range("BotFillSec", s.MatchBotFillSec, 0, day / 1000),
                   range("GiveUpExp", s.MatchGiveUpExp, 0, 1000000)})
        if (e) return e;
    // The experience list has one value per place, so a shorter or longer list is refused rather
    // than padded or cut.
    if (s.MatchExpByPlace.size() != 4) return std::string("Match.ExpByPlace needs four values (1st to 4th)");
    for (int v : s.MatchExpByPlace)
        if (v < 0) return std::string("Match.ExpByPlace values must not be negative");
    if (s.MatchSeed < 0) return std::string("Match.Seed must not be negative");
    return std::nullopt;
}

match::MatchSettings MatchSettingsOf(const ServerSettings& s) {
    match::MatchSettings m;
    // The casts rely on the 1..255 range checked above; an unchecked 300 would turn into 44. One
    // setting feeds both the roll wait and the select wait.
    m.rollWaitSec = static_cast<std::uint8_t>(s.MatchTurnWaitSec);
    m.selectWaitSec = static_cast<std::uint8_t>(s.MatchTurnWaitSec);
    m.graceMs = s.MatchGraceMs;
    m.turnNextWaitMs = s.MatchTurnNextWaitMs;
    m.waitPoints = static_cast<std::uint8_t>(s.MatchWaitPoints);
    m.chancePriceGem = s.MatchChancePriceGem;
    m.botThinkMs = s.MatchBotThinkMs;
    m.serverPlayMs = s.MatchServerPlayMs;
    // The settings give seconds and the match code takes milliseconds. At the upper limit 3600 s
    // becomes 3600000 ms.
    m.loadWaitMs = s.MatchLoadWaitSec * 1000;
    m.botFillMs = s.MatchBotFillSec * 1000;
    // Bounded by both sizes, so a list of another length is not read or written past its end.
    for (std::size_t k = 0; k < m.expByPlace.size() && k < s.MatchExpByPlace.size(); ++k)
        m.expByPlace[k] = s.MatchExpByPlace[k];
    m.giveUpExp = s.MatchGiveUpExp;
    return m;
}

RoomModule::RoomModule(ServerCore& core, match::BetTable bets, std::uint64_t seed)
    : m_core(core),
      m_bank(core.Store(), core.Settings()),
      m_rooms(std::make_unique<match::RoomService>(MatchSettingsOf(core.Settings()), std::move(bets), m_bank,
                                                   seed)) {
    using match::RoomService;
    auto on = [&]<class Msg>(std::type_identity<Msg>, auto body) {
        core.On<Msg>(Access::SignedIn, [this, body](Session& s, const Msg& m) {
            body(s, m);
            Flush();
        });
    };
    on(std::type_identity<CS_ROOM_MATCH_REQ>{}, [this](Session& s, const CS_ROOM_MATCH_REQ& m) {
        if (auto user = UserOf(s)) m_rooms->MatchRequest(*user, m, NowMs());
    });
    on(std::type_identity<CS_ROOM_MAKE_REQ>{}, [this](Session& s, const CS_ROOM_MAKE_REQ& m) {
        if (auto user = UserOf(s)) m_rooms->MakeRequest(*user, m, NowMs());
    });
    on(std::type_identity<CS_ROOM_JOIN_REQ>{}, [this](Session& s, const CS_ROOM_JOIN_REQ& m) {
        // Room numbers are not to be found by trying: joins that find no room are limited per
        // address, and past the limit every join is refused for a while.
        using Throttle = ServerCore::Throttle;
        if (m_core.Throttled(Throttle::FailedRoomJoin, s.Address())) {
            SC_ROOM_JOIN_RES res;
            res.sErrorCode = Code(ServerError::TooManyFailures);
            s.Send(res);
            return;
        }
        auto user = UserOf(s);
        if (!user) return;
        const bool wasInRoom = m_rooms->RoomInfoOf(s.Uid()).has_value();
        m_rooms->JoinRequest(*user, m, NowMs());
        const auto now = m_rooms->RoomInfoOf(s.Uid());
        if (!wasInRoom && (!now || now->number != m.iRoomNumber))
            m_core.CountAgainst(Throttle::FailedRoomJoin, s.Address());
    });
    on(std::type_identity<CS_ROOM_EXIT_REQ>{},
       [this](Session& s, const CS_ROOM_EXIT_REQ&) { m_rooms->ExitRequest(s.Uid(), NowMs()); });
    on(std::type_identity<CS_ROOM_GAME_START_REQ>{},
       [this](Session& s, const CS_ROOM_GAME_START_REQ&) { m_rooms->StartRequest(s.Uid(), NowMs()); });
    on(std::type_identity<CS_ROOM_PLAY_INFO_ALL>{},
       [this](Session& s, const CS_ROOM_PLAY_INFO_ALL&) { m_rooms->PlayInfoRequest(s.Uid()); });
    on(std::type_identity<CS_ROOM_CHAT>{},
       [this](Session& s, const CS_ROOM_CHAT& m) { m_rooms->Chat(s.Uid(), m); });
    on(std::type_identity<CS_GAME_LOAD_FIN>{},
       [this](Session& s, const CS_GAME_LOAD_FIN&) { m_rooms->LoadFinished(s.Uid(), NowMs()); });
    on(std::type_identity<CS_GAME_GAUGE_ACTION>{},
       [this](Session& s, const CS_GAME_GAUGE_ACTION&) { m_rooms->GaugeAction(s.Uid()); });
    on(std::type_identity<CS_GAME_DICE_ROLL>{},
       [this](Session& s, const CS_GAME_DICE_ROLL& m) { m_rooms->Roll(s.Uid(), m.byDiceGague, NowMs()); });
    on(std::type_identity<CS_GAME_SELECT_MARKER>{}, [this](Session& s, const CS_GAME_SELECT_MARKER& m) {
        m_rooms->SelectMarker(s.Uid(), m.byMarkerIndex, NowMs());
    });
    on(std::type_identity<CS_GAME_TURN_NEXT>{}, [this](Session& s, const CS_GAME_TURN_NEXT& m) {
        m_rooms->TurnNext(s.Uid(), m.byPlayerOrder, m.iCheckCode, NowMs());
    });
    on(std::type_identity<CS_GAME_DICE_AUTO_ROLL>{},
       [this](Session& s, const CS_GAME_DICE_AUTO_ROLL& m) { m_rooms->AutoRoll(s.Uid(), m.byOnOff); });
    // The rejoin record follows the account's money, which the sign-in has just sent.
    core.AddSignInListener([this](Session& s) {
        m_rooms->SignedIn(s.Uid());
        Flush();
    });
    // A session replaced by a newer sign-in has lost its account already and drops nothing: the
    // new sign-in took the account out of its waiting room, and a running seat is the new one's.
    core.AddReleaseListener([this](Session& s) {
        if (s.Uid() == 0) return;
        m_rooms->Dropped(s.Uid(), NowMs());
        Flush();
    });
    core.SetRoomDirectory(this);
    // Results stored late (the store was locked) reach the seat's lobby with the new balance.
    m_bank.SetClock([this] { return NowMs(); });
    m_bank.SetLateListener([this](std::int32_t uid, match::Balance b) {
        SC_USER_MONEY_INFO money;
        money.iGameMoney = b.coins;
        money.iCash = b.crystals;
        m_core.SendTo(uid, money);
    });
}

// The core holds a plain pointer to this object as its room directory, so it is cleared before the
// object goes away.
RoomModule::~RoomModule() {
    m_core.SetRoomDirectory(nullptr);
}

std::int64_t RoomModule::SteadyMs() {
    using namespace std::chrono;
    // The steady clock does not jump when the system time is set, so deadlines keep their
    // distance. Its values mean nothing as a date.
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void RoomModule::Tick(std::int64_t nowMs) {
    m_bank.Retry(nowMs);
    m_rooms->Tick(nowMs);
    Flush();
}

std::optional<RoomSummary> RoomModule::RoomOf(std::int32_t uid) {
    const auto info = m_rooms->RoomInfoOf(uid);
    if (!info) return std::nullopt;
    return RoomSummary{info->number, info->betIndex, info->maxPlayer, info->gameMode};
}

std::optional<USER_INFO_RECORD> RoomModule::UserOf(Session& s) {
    // Loaded anew for each request, so that coins and crystals reflect what other services have
    // saved since the last one.
    const auto a = m_core.Store().LoadAccount(s.Uid());
    if (!a) {
        ServerCore::SendError(s, ServerError::StoreFailure);
        return std::nullopt;
    }
    USER_INFO_RECORD u;
    u.iUid = a->uid;
    u.szNickname = a->nickname;
    u.szNationCode = a->nationCode;
    u.szPicUrl = a->picUrl;
    u.bAvatarIcon = a->avatarIcon;
    u.iLevel = LevelOf(m_core.Settings(), a->exp).level;
    u.iGameMoney = a->coins;
    u.iCash = a->crystals;
    u.iWinCount = a->winCount;
    u.iLoseCount = a->loseCount;
    u.iWinCountAi = a->winCountAI;
    u.iLoseCountAi = a->loseCountAI;
    return u;
}

void RoomModule::Flush() {
    for (match::UserMessage& m : m_rooms->TakeOutbox()) {
        Session* s = m_core.SessionOf(m.uid);
        if (!s) continue;  // a dropped seat's messages have no addressee; the rejoin restores the state
        std::visit([&](const auto& msg) { s->Send(msg); }, m.message);
    }
    auto next = m_rooms->NextDeadline();
    if (const auto retry = m_bank.NextRetryMs(); retry && (!next || *retry < *next)) next = retry;
    if (m_wakeup) m_wakeup(next);
}

}  // namespace server
