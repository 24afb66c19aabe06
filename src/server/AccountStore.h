#pragma once
// What the server keeps between runs: accounts with their currencies, counts and reward
// counters, the platform identities that sign in to them, buddies, and the money log: every
// change of an account's coins or crystals is a row written in the same transaction as the
// change, so the log always adds up to the balances. The server talks to this
// interface only, so another database (PostgreSQL) can stand behind it later.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace server {

// A keyed hash of a platform type and id: the id itself is never stored.
using IdentityHash = std::array<std::uint8_t, 32>;

struct Account {
    std::int32_t uid = 0;
    std::string nickname;
    std::string nationCode;
    std::string picUrl;
    std::uint8_t avatarIcon = 0;
    std::int32_t exp = 0;
    std::int32_t coins = 0;
    std::int32_t crystals = 0;
    std::int32_t winCount = 0;
    std::int32_t loseCount = 0;
    std::int32_t winCountAI = 0;
    std::int32_t loseCountAI = 0;
    std::int32_t score = 0;
    // Daily counters belong to `counterDay` (days since the epoch in the server's zone); a
    // later day reads them as 0.
    std::int32_t counterDay = 0;
    std::int32_t adsCoinUsed = 0;
    std::int64_t adsCoinLast = 0;  // seconds since the epoch of the last view
    std::int32_t adsCrystalUsed = 0;
    std::int64_t adsCrystalLast = 0;
    std::int32_t spinFreeUsed = 0;
    std::int64_t spinFreeLast = 0;
    std::int32_t spinVideoUsed = 0;
    std::int64_t spinVideoLast = 0;
    // Daily bonus: the day it was last taken, the run of days, and today's doublings.
    std::int32_t bonusDay = 0;
    std::int32_t bonusDayCount = 0;
    std::int32_t bonusVideos = 0;
    // Games against the computer: a started game not yet paid, and the last paid result (the
    // answer a repeated end gets).
    std::int32_t comOpen = 0;
    std::int32_t comLastReward = 0;
    std::int32_t comGames = 0;
    std::int64_t comStartedAt = 0;  // seconds since the epoch of the open game's start
    std::int32_t comPaidToday = 0;  // games paid on `counterDay`

    bool operator==(const Account&) const = default;
};

struct BuddyRow {
    std::int32_t other = 0;
    std::uint8_t status = 0;  // 0 buddies, 1 a request from `other` to the owner
};

// One entry of an owner's list with what a buddy page shows of the other account.
struct BuddyEntry {
    BuddyRow row;
    Account other;  // uid, nickname, country, picture, avatar and experience only
};

enum class CreateStatus { Ok, NicknameTaken, IdentityTaken, Failed };

struct CreateResult {
    CreateStatus status = CreateStatus::Failed;
    std::int32_t uid = 0;
};

// Why a save moves coins or crystals, for its money-log row.
struct MoneyNote {
    std::string_view reason = "change";
    std::int32_t room = 0;  // the match's room, 0 for none
    // A match result: releases the newest stake the account holds (logged even when it pays
    // nothing, so every stake ends in exactly one row). Without a held stake nothing is saved.
    bool settlesStake = false;
};

// Stakes a stop cut off, given back at start.
struct ReturnedStakes {
    int count = 0;
    std::int64_t coins = 0;
};

// The money audit: the balances against the log, and every stake held or settled exactly once.
struct MoneyAudit {
    std::int64_t accounts = 0;
    std::int64_t rows = 0;
    std::int64_t coins = 0;  // held by all accounts
    std::int64_t crystals = 0;
    std::int64_t stakesHeld = 0;
    std::int64_t stakesSettled = 0;  // by a match result
    std::int64_t stakesReturned = 0;
    std::int64_t problemCount = 0;
    std::vector<std::string> problems;  // the first few, for the report
    bool Ok() const { return problemCount == 0; }
};

class AccountStore {
public:
    virtual ~AccountStore() = default;

    virtual std::optional<std::int32_t> FindIdentity(const IdentityHash& id) = 0;
    // Links the identity to the account; false when it belongs to another account or on failure.
    virtual bool LinkIdentity(const IdentityHash& id, std::int32_t uid) = 0;
    // A new account with the identity, in one step; the nickname key is compared exactly.
    virtual CreateResult CreateAccount(const Account& fields, const std::string& nicknameKey,
                                       const IdentityHash& id) = 0;
    virtual std::optional<Account> LoadAccount(std::int32_t uid) = 0;
    // Writes every field but the uid and nickname; a change of coins or crystals against the
    // stored ones is logged with the note's reason.
    virtual bool SaveAccount(const Account& account, const MoneyNote& note) = 0;
    bool SaveAccount(const Account& account) { return SaveAccount(account, MoneyNote{}); }

    // The owner's buddies first, then the requests waiting at it, each with the other account,
    // in one query; at most `limit` entries.
    virtual std::vector<BuddyEntry> BuddyList(std::int32_t owner, int limit) = 0;
    // Requests waiting at the owner, and requests the sender made that wait unanswered.
    virtual int RequestsWaitingAt(std::int32_t owner) = 0;
    virtual int RequestsSentBy(std::int32_t sender) = 0;
    virtual std::optional<std::uint8_t> BuddyStatus(std::int32_t owner, std::int32_t other) = 0;
    virtual int BuddyCount(std::int32_t owner) = 0;  // accepted buddies only
    virtual bool SetBuddy(std::int32_t owner, std::int32_t other, std::uint8_t status) = 0;
    virtual bool RemoveBuddy(std::int32_t owner, std::int32_t other) = 0;

    // Takes the stake from the account and holds it for the room's match; false when the account
    // lacks the coins or already holds a stake (nothing changes then).
    virtual bool HoldStake(std::int32_t uid, std::int32_t coins, std::int32_t room) = 0;
    // Gives every held stake back to its account, logged; none on failure (nothing changes).
    virtual std::optional<ReturnedStakes> ReturnHeldStakes() = 0;
    // The coins of the stake the account holds, if it holds one; none also when the store fails.
    virtual std::optional<std::int32_t> HeldStake(std::int32_t uid) = 0;
    // Gives the account's held stake back (a match settled as cut), logged; false on failure or
    // when it holds none.
    virtual bool ReturnStake(std::int32_t uid) = 0;
    virtual MoneyAudit AuditMoney() = 0;

    // Runs `work` in one transaction: committed when it returns true, rolled back otherwise.
    virtual bool Transaction(const std::function<bool()>& work) = 0;
};

}  // namespace server
