#include "server/LobbyService.h"

#include <sodium.h>

#include <algorithm>

#include "server/Profile.h"

namespace server {
namespace {

inline constexpr base::LogChannel LOBBY{"LOBBY"};

// Settings are plain ints while the message fields hold one byte, so a value is clamped rather
// than wrapped: 300 views go out as 255, not as 44.
std::uint8_t Byte(int v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0, 255));
}

// The sum is made in 64 bits, so it cannot overflow before the clamp: 2147483000 + 1000 gives
// 2147483647. A negative `b` can take a balance down to 0 but not below.
std::int32_t AddCapped(std::int32_t a, std::int64_t b) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, 0, INT32_MAX));
}

// Views or spins left today and the wait before the next one.
struct Allowance {
    int left = 0;
    std::int32_t wait = 0;
};
Allowance AllowanceOf(int perDay, int used, std::int64_t last, int waitSec, std::int64_t now,
                      std::int64_t toNextDay) {
    Allowance a;
    // A limit lowered in the settings during the day can leave `used` above `perDay`; that counts
    // as none left.
    a.left = std::max(0, perDay - used);
    // The wait has two meanings. With 2 of 5 used it is the pause since `last`; with 5 of 5 used
    // it is the time until the counters roll over. A positive wait therefore does not by itself
    // mean that something is left.
    a.wait = a.left > 0 ? WaitLeft(last, waitSec, now) : static_cast<std::int32_t>(toNextDay);
    return a;
}

}  // namespace

LobbyService::LobbyService(ServerCore& core, std::vector<SpinSlot> spinSlots)
    : m_core(core), m_spinSlots(std::move(spinSlots)), m_log(base::Logger(LOBBY)) {
    // The handlers capture `this`, so the service must stay alive as long as the core can dispatch
    // to it. The SignedIn access lets them rely on the session carrying an account's uid.
    core.On<CS_LOBBY_ENTER_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnEnter(s, m); });
    core.On<CS_DAILY_BONUS_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnDailyBonus(s, m); });
    core.On<CS_ADS_REWARD_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnAdsReward(s, m); });
    core.On<CS_SPIN_REQ>(Access::SignedIn, [this](Session& s, const auto& m) { OnSpin(s, m); });
    core.On<CS_PLAY_COM_START>(Access::SignedIn, [this](Session& s, const auto& m) { OnComStart(s, m); });
    core.On<CS_PLAY_COM_END>(Access::SignedIn, [this](Session& s, const auto& m) { OnComEnd(s, m); });
}

std::optional<Account> LobbyService::Load(Session& s) {
    auto a = m_core.Store().LoadAccount(s.Uid());
    if (!a) {
        ServerCore::SendError(s, ServerError::StoreFailure);
        return std::nullopt;
    }
    // The roll changes only the loaded copy. It reaches the store when a handler saves, and until
    // then each load works it out again.
    RollCounters(*a, m_core.Clock().Today());
    return a;
}

bool LobbyService::Save(const Account& a, std::string_view reason) {
    return m_core.Store().Transaction([&] { return m_core.Store().SaveAccount(a, {.reason = reason}); });
}

// Reads and reports only. Nothing is saved here, so entering the lobby repeatedly uses up no view,
// spin or bonus.
void LobbyService::OnEnter(Session& s, const CS_LOBBY_ENTER_REQ&) {
    auto a = Load(s);
    if (!a) return;
    const auto& st = m_core.Settings();
    const auto now = m_core.Clock().Now();
    const auto toNextDay = m_core.Clock().UntilNextDay(now);
    const auto bonus = DailyBonusFor(st, *a, m_core.Clock().Today());
    const auto adsCoin =
        AllowanceOf(st.AdsCoinViews, a->adsCoinUsed, a->adsCoinLast, st.AdsCoinWaitSec, now, toNextDay);
    const auto adsCrystal = AllowanceOf(st.AdsCrystalViews, a->adsCrystalUsed, a->adsCrystalLast,
                                        st.AdsCrystalWaitSec, now, toNextDay);
    const auto spinFree =
        AllowanceOf(st.SpinFree, a->spinFreeUsed, a->spinFreeLast, st.SpinFreeWaitSec, now, toNextDay);
    const auto spinVideo =
        AllowanceOf(st.SpinVideos, a->spinVideoUsed, a->spinVideoLast, st.SpinVideoWaitSec, now, toNextDay);
    SC_LOBBY_ENTER_RES res;
    res.byDayCount = bonus.dayCount;
    res.iDailyBonusCoin = bonus.coins;
    res.iNextDailyBonusCoin = bonus.nextCoins;
    res.byAdsFreeCount = Byte(adsCoin.left);
    res.iAdsNextWaitSec = adsCoin.wait;
    res.iAdsRewardCoin = st.AdsCoinReward;
    res.sMaxBuddiesCount = static_cast<std::int16_t>(std::clamp(st.MaxBuddies, 0, 32767));
    res.bySpinFreeCount = Byte(spinFree.left);
    res.iSpinNextWaitSec = spinFree.wait;
    res.byAdsCrystalFreeCount = Byte(adsCrystal.left);
    res.iAdsCrystalNextWaitSec = adsCrystal.wait;
    res.iAdsRewardCrystal = st.AdsCrystalReward;
    res.bySpinAdsCount = Byte(spinVideo.left);
    res.iSpinAdsNextWaitSec = spinVideo.wait;
    s.Send(res);
}

// Action 0 takes today's bonus, action 1 also claims a doubling video. With a base of 100 and a
// limit of 2 videos, a first request with action 1 pays 200 at once (bonus and one video), and the
// next one pays 100 more. Once nothing is due the reply carries only the next bonus and the view
// count, with no save and no money message.
void LobbyService::OnDailyBonus(Session& s, const CS_DAILY_BONUS_REQ& req) {
    if (req.byIsAction > 1) return ServerCore::SendError(s, ServerError::BadRequest);
    auto a = Load(s);
    if (!a) return;
    const auto& st = m_core.Settings();
    const auto today = m_core.Clock().Today();
    // The offer is worked out before the account changes, so `offer.taken` keeps telling whether
    // the bonus had been taken before this request; the save reason depends on that.
    const auto offer = DailyBonusFor(st, *a, today);
    std::int64_t pay = 0;
    if (!offer.taken) {
        // Taking the bonus starts (or continues) the run of days; a doubling video pays it again.
        a->bonusDayCount = offer.dayCount;
        a->bonusDay = today;
        a->bonusVideos = 0;
        pay = offer.base;
    }
    // Must follow the block above, which resets `bonusVideos` for a new day; otherwise an earlier
    // day's videos would count against today's limit.
    const bool doubling = req.byIsAction == 1 && a->bonusVideos < st.DailyBonusVideos;
    if (doubling) {
        ++a->bonusVideos;
        pay += offer.base;
    }
    SC_DAILY_BONUS_RES res;
    res.iNextBonusCoin = offer.nextCoins;
    res.byViewCount = Byte(a->bonusVideos);
    if (pay > 0) {
        a->coins = AddCapped(a->coins, pay);
        if (!Save(*a, offer.taken ? "daily_bonus_video" : "daily_bonus"))
            return ServerCore::SendError(s, ServerError::StoreFailure);
        // The total the popup shows: the bonus with every doubling taken so far.
        res.iBonusCoin =
            static_cast<std::int32_t>(static_cast<std::int64_t>(offer.base) * (1 + a->bonusVideos));
        res.byRemainView = Byte(st.DailyBonusVideos - a->bonusVideos);
        m_log->info("account {}: daily bonus day {} paid {}", a->uid, a->bonusDayCount, pay);
    }
    s.Send(res);
    if (pay > 0) s.Send(MoneyInfo(*a));
}

void LobbyService::OnAdsReward(Session& s, const CS_ADS_REWARD_REQ& req) {
    if (req.byIsCrystal > 1) return ServerCore::SendError(s, ServerError::BadRequest);
    auto a = Load(s);
    if (!a) return;
    const auto& st = m_core.Settings();
    const bool crystal = req.byIsCrystal == 1;
    const auto now = m_core.Clock().Now();
    const auto toNextDay = m_core.Clock().UntilNextDay(now);
    // `used` and `last` are references into the loaded account, so the updates below land in the
    // counters of the chosen currency and are saved with it.
    int& used = crystal ? a->adsCrystalUsed : a->adsCoinUsed;
    std::int64_t& last = crystal ? a->adsCrystalLast : a->adsCoinLast;
    const int perDay = crystal ? st.AdsCrystalViews : st.AdsCoinViews;
    const int waitSec = crystal ? st.AdsCrystalWaitSec : st.AdsCoinWaitSec;
    const int reward = crystal ? st.AdsCrystalReward : st.AdsCoinReward;
    const auto before = AllowanceOf(perDay, used, last, waitSec, now, toNextDay);
    SC_ADS_REWARD_RES res;
    res.byIsCrystal = req.byIsCrystal;
    res.iAdsRewardCoin = reward;
    // A request that comes too early or over the limit is not an error here. It gets the normal
    // reply with the current count and wait, and nothing is paid.
    const bool pays = before.left > 0 && before.wait == 0;
    if (pays) {
        ++used;
        last = now;
        if (crystal)
            a->crystals = AddCapped(a->crystals, reward);
        else
            a->coins = AddCapped(a->coins, reward);
        if (!Save(*a, crystal ? "video_crystals" : "video_coins"))
            return ServerCore::SendError(s, ServerError::StoreFailure);
        res.iReward = reward;
    }
    // Worked out again through the same references, so after a payment it shows the new state:
    // with 3 views a day and the first just paid, 2 are left and the wait runs from `now`.
    const auto after = AllowanceOf(perDay, used, last, waitSec, now, toNextDay);
    res.byFreeAdsCount = Byte(after.left);
    res.iAdsNextWaitSec = after.wait;
    s.Send(res);
    if (pays) s.Send(MoneyInfo(*a));
}

void LobbyService::OnSpin(Session& s, const CS_SPIN_REQ& req) {
    SC_SPIN_RES res;
    res.byIsSpinType = req.byIsSpinType;
    // Refusals travel in the spin's own reply, with the request's type echoed. Only a failed load
    // is answered differently, by the general error that Load sends.
    auto refuse = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    if (req.byIsSpinType != 0 && req.byIsSpinType != 2) return refuse(ServerError::BadRequest);
    if (m_spinSlots.empty()) return refuse(ServerError::Unsupported);
    auto a = Load(s);
    if (!a) return;
    const auto& st = m_core.Settings();
    const auto now = m_core.Clock().Now();
    const auto toNextDay = m_core.Clock().UntilNextDay(now);
    const bool free = req.byIsSpinType == 0;
    int& used = free ? a->spinFreeUsed : a->spinVideoUsed;
    std::int64_t& last = free ? a->spinFreeLast : a->spinVideoLast;
    const int perDay = free ? st.SpinFree : st.SpinVideos;
    const int waitSec = free ? st.SpinFreeWaitSec : st.SpinVideoWaitSec;
    const auto before = AllowanceOf(perDay, used, last, waitSec, now, toNextDay);
    // The limit is tested before the wait because a used-up allowance also has a positive wait,
    // the time to the next day, and would otherwise be refused as WaitNotOver.
    if (before.left <= 0) return refuse(ServerError::LimitReached);
    if (before.wait > 0) return refuse(ServerError::WaitNotOver);
    // randombytes_uniform gives an even draw from 0 up to the total weight, exclusive. The slot
    // number that comes back counts from 1, hence the `slot - 1` when indexing.
    const int slot = DrawSlot(m_spinSlots, randombytes_uniform(TotalWeight(m_spinSlots)));
    const auto coins = m_spinSlots[static_cast<std::size_t>(slot - 1)].coins;
    ++used;
    last = now;
    a->coins = AddCapped(a->coins, coins);
    // The result fields are filled in only after this save, so a refusal does not reveal a slot
    // that was not paid.
    if (!Save(*a, free ? "spin" : "spin_video")) return refuse(ServerError::StoreFailure);
    // Both allowances are sent whichever kind was spun, since the reply reports the two counters
    // together.
    const auto freeLeft =
        AllowanceOf(st.SpinFree, a->spinFreeUsed, a->spinFreeLast, st.SpinFreeWaitSec, now, toNextDay);
    const auto videoLeft =
        AllowanceOf(st.SpinVideos, a->spinVideoUsed, a->spinVideoLast, st.SpinVideoWaitSec, now, toNextDay);
    res.byIndex = Byte(slot);
    res.iGameMoney = coins;
    res.bySpinFreeCount = Byte(freeLeft.left);
    res.iSpinNextWaitSec = freeLeft.wait;
    res.bySpinAdsCount = Byte(videoLeft.left);
    res.iSpinAdsNextWaitSec = videoLeft.wait;
    m_log->info("account {}: spin {} drew slot {} for {}", a->uid, free ? "free" : "video", slot, coins);
    s.Send(res);
    s.Send(MoneyInfo(*a));
}

void LobbyService::OnComStart(Session& s, const CS_PLAY_COM_START&) {
    auto a = Load(s);
    if (!a) return;
    SC_PLAY_COM_START_RES res;
    // A game started and never ended is simply replaced: it was never paid.
    a->comOpen = 1;
    a->comStartedAt = m_core.Clock().Now();
    if (!Save(*a, "com_start")) res.sErrorCode = Code(ServerError::StoreFailure);
    s.Send(res);
}

void LobbyService::OnComEnd(Session& s, const CS_PLAY_COM_END& req) {
    SC_PLAY_COM_END_RES res;
    auto refuse = [&](ServerError e) {
        res.sErrorCode = Code(e);
        s.Send(res);
    };
    if (req.byPlayerCount < 2 || req.byPlayerCount > 6 || req.byRank > req.byPlayerCount)
        return refuse(ServerError::BadRequest);
    auto a = Load(s);
    if (!a) return;
    const auto& st = m_core.Settings();
    if (a->comOpen == 0) {
        // The end sent again for a game already paid: the same answer, nothing paid.
        if (a->comGames == 0) return refuse(ServerError::NoGameStarted);
        res.iRewardGameMoney = a->comLastReward;
    } else {
        // The client's rank is taken on trust, so what a game pays is bounded instead: no game is
        // played faster than the minimum, and only so many pay a day. A refused end changes
        // nothing: the game stays open and may end properly later.
        const std::int64_t played = m_core.Clock().Now() - a->comStartedAt;
        if (played < st.ComMinGameSec) {
            m_log->info("account {}: game against the computer ended after {} s; refused", a->uid, played);
            return refuse(ServerError::ComTooSoon);
        }
        if (a->comPaidToday >= st.ComDailyGames) return refuse(ServerError::LimitReached);
        const bool win = req.byRank == 1;
        const auto& rewards = st.ComRewards(req.byPlayerCount);
        std::int32_t reward = 0;
        if (req.byRank >= 1 && !rewards.empty())
            reward = rewards[std::min<std::size_t>(req.byRank - 1u, rewards.size() - 1)];
        reward = std::max(0, reward);
        a->comOpen = 0;
        a->comLastReward = reward;
        ++a->comGames;
        ++a->comPaidToday;
        (win ? a->winCountAI : a->loseCountAI) += 1;
        a->exp = AddCapped(a->exp, win ? st.ComWinExp : st.ComLoseExp);
        a->score = AddCapped(a->score, win ? st.ComWinScore : st.ComLoseScore);
        a->coins = AddCapped(a->coins, reward);
        if (!Save(*a, "com_reward")) return refuse(ServerError::StoreFailure);
        res.iRewardGameMoney = reward;
        m_log->info("account {}: game against the computer, rank {} of {}, paid {}", a->uid, req.byRank,
                    req.byPlayerCount, reward);
    }
    res.iGameMoney = a->coins;
    res.iWinCountAI = a->winCountAI;
    res.iLoseCountAI = a->loseCountAI;
    res.iScore = a->score;
    s.Send(res);
    s.Send(GameInfo(st, *a));
    s.Send(MoneyInfo(*a));
}

}  // namespace server
