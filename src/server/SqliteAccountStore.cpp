#include "server/SqliteAccountStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <ctime>

#include "base/Log.h"

namespace server {
namespace {

inline constexpr base::LogChannel STORE{"STORE"};

// One prepared statement, reset after every use.
class Stmt {
public:
    Stmt() = default;
    // A failed prepare is logged and leaves the object empty; Valid tells the caller. The
    // persistent flag tells SQLite that the statement will be kept and reused for a long time.
    Stmt(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &m_stmt, nullptr) != SQLITE_OK) {
            base::Logger(STORE)->error("prepare failed: {} ({})", sqlite3_errmsg(db), sql);
            m_stmt = nullptr;
        }
    }
    // The source must be emptied, or both destructors would finalize the same statement.
    Stmt(Stmt&& o) noexcept : m_stmt(o.m_stmt) { o.m_stmt = nullptr; }
    Stmt& operator=(Stmt&& o) noexcept {
        // The swap passes the old statement to the temporary on the right, whose destructor
        // finalizes it.
        std::swap(m_stmt, o.m_stmt);
        return *this;
    }
    // Finalizing a null statement does nothing, so empty and moved-from objects need no test.
    ~Stmt() { sqlite3_finalize(m_stmt); }
    bool Valid() const { return m_stmt != nullptr; }
    sqlite3_stmt* Get() const { return m_stmt; }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Binds in order, steps, and resets when it goes out of scope.
class Use {
public:
    // Borrows the statement, which must outlive this object. Two live Uses of one statement would
    // share its cursor and bindings, so each use has to end before the next begins; that is why
    // many are enclosed in their own braces. With an empty statement the binds do nothing and Step
    // reports misuse.
    explicit Use(const Stmt& s) : m_stmt(s.Get()) {}
    ~Use() {
        if (m_stmt) {
            // Without the reset, a query stopped after its first row would stay open and keep its
            // read lock. A reset alone keeps the bound values, hence the second call.
            sqlite3_reset(m_stmt);
            sqlite3_clear_bindings(m_stmt);
        }
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    Use& Bind(std::int64_t v) {
        // SQLite numbers parameters from 1, so the index is raised before use. The order of the
        // Bind calls must therefore follow the order of the question marks in the SQL.
        if (m_stmt) sqlite3_bind_int64(m_stmt, ++m_index, v);
        return *this;
    }
    Use& Bind(const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's text may be gone by the
        // time of Step.
        if (m_stmt)
            sqlite3_bind_text(m_stmt, ++m_index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Use& Bind(std::string_view v) {
        // The length is passed along because a view need not end in a zero byte.
        if (m_stmt)
            sqlite3_bind_text(m_stmt, ++m_index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // 0 stands for none.
    Use& BindOrNull(std::int64_t v) {
        // Used for the room and stake columns of the money log. Log ids start at 1, so 0 is free
        // to mean "no stake", and the NULL keeps such rows out of the partial index on stake.
        if (m_stmt) {
            if (v == 0)
                sqlite3_bind_null(m_stmt, ++m_index);
            else
                sqlite3_bind_int64(m_stmt, ++m_index, v);
        }
        return *this;
    }
    Use& Bind(const IdentityHash& v) {
        if (m_stmt)
            sqlite3_bind_blob(m_stmt, ++m_index, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int Step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }
    // Columns count from 0, unlike parameters. Valid only after Step returned SQLITE_ROW and
    // before the next Step.
    std::int64_t Int(int col) const { return sqlite3_column_int64(m_stmt, col); }
    std::string Text(int col) const {
        // A NULL column gives a null pointer, which becomes an empty string. The byte count is
        // asked for after the text, so it describes the UTF-8 form just fetched.
        const auto* p = sqlite3_column_text(m_stmt, col);
        return p ? std::string(reinterpret_cast<const char*>(p),
                               static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, col)))
                 : std::string();
    }

private:
    sqlite3_stmt* m_stmt;
    int m_index = 0;
};

constexpr const char* AccountColumns =
    "uid, nickname, nation_code, pic_url, avatar_icon, exp, coins, crystals, win_count, lose_count, "
    "win_count_ai, lose_count_ai, score, counter_day, ads_coin_used, ads_coin_last, ads_crystal_used, "
    "ads_crystal_last, spin_free_used, spin_free_last, spin_video_used, spin_video_last, bonus_day, "
    "bonus_day_count, bonus_videos, com_open, com_last_reward, com_games, com_started_at, com_paid_today";

}  // namespace

struct SqliteAccountStore::Statements {
    Stmt findIdentity, linkIdentity, insertAccount, loadAccount, saveAccount, buddies, buddyStatus,
        buddyCount, waitingAt, sentBy, setBuddy, removeBuddy, begin, commit, rollback, balance, setCoins,
        logMoney, holdStake, heldOfUid, releaseStake, allHeld;
};

std::unique_ptr<SqliteAccountStore> SqliteAccountStore::Open(const std::string& path) {
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        base::Logger(STORE)->error("cannot open {}: {}", path, db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    std::unique_ptr<SqliteAccountStore> store(new SqliteAccountStore(db));
    sqlite3_busy_timeout(db, 2000);
    if (!store->Exec("PRAGMA journal_mode=WAL") || !store->Exec("PRAGMA synchronous=NORMAL") ||
        !store->Exec("PRAGMA foreign_keys=ON") || !store->Migrate())
        return nullptr;
    auto& st = *store->m_st;
    st.findIdentity = Stmt(db, "SELECT uid FROM identities WHERE id_hash = ?");
    st.linkIdentity =
        Stmt(db, "INSERT INTO identities (id_hash, uid) VALUES (?, ?) ON CONFLICT(id_hash) DO NOTHING");
    st.insertAccount =
        Stmt(db,
             "INSERT INTO accounts (nickname, nickname_key, nation_code, pic_url, avatar_icon, exp, "
             "coins, crystals) VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    st.loadAccount =
        Stmt(db, (std::string("SELECT ") + AccountColumns + " FROM accounts WHERE uid = ?").c_str());
    st.saveAccount =
        Stmt(db,
             "UPDATE accounts SET nation_code=?, pic_url=?, avatar_icon=?, exp=?, coins=?, crystals=?, "
             "win_count=?, lose_count=?, win_count_ai=?, lose_count_ai=?, score=?, counter_day=?, "
             "ads_coin_used=?, ads_coin_last=?, ads_crystal_used=?, ads_crystal_last=?, "
             "spin_free_used=?, spin_free_last=?, spin_video_used=?, spin_video_last=?, bonus_day=?, "
             "bonus_day_count=?, bonus_videos=?, com_open=?, com_last_reward=?, com_games=?, "
             "com_started_at=?, com_paid_today=? WHERE uid=?");
    st.buddies = Stmt(db,
                      "SELECT b.other, b.status, a.nickname, a.nation_code, a.pic_url, a.avatar_icon, a.exp "
                      "FROM buddies b JOIN accounts a ON a.uid = b.other WHERE b.owner = ? "
                      "ORDER BY b.status, b.other LIMIT ?");
    st.waitingAt = Stmt(db, "SELECT COUNT(*) FROM buddies WHERE owner = ? AND status = 1");
    st.sentBy = Stmt(db, "SELECT COUNT(*) FROM buddies WHERE other = ? AND status = 1");
    st.buddyStatus = Stmt(db, "SELECT status FROM buddies WHERE owner = ? AND other = ?");
    st.buddyCount = Stmt(db, "SELECT COUNT(*) FROM buddies WHERE owner = ? AND status = 0");
    st.setBuddy = Stmt(db,
                       "INSERT INTO buddies (owner, other, status) VALUES (?, ?, ?) "
                       "ON CONFLICT(owner, other) DO UPDATE SET status = excluded.status");
    st.removeBuddy = Stmt(db, "DELETE FROM buddies WHERE owner = ? AND other = ?");
    st.balance = Stmt(db, "SELECT coins, crystals FROM accounts WHERE uid = ?");
    st.setCoins = Stmt(db, "UPDATE accounts SET coins = ? WHERE uid = ?");
    st.logMoney = Stmt(db,
                       "INSERT INTO money_log (uid, coins, crystals, reason, at, room, stake) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?)");
    st.holdStake = Stmt(db, "INSERT INTO stakes_held (stake, uid, room, coins) VALUES (?, ?, ?, ?)");
    st.heldOfUid = Stmt(db, "SELECT stake, room FROM stakes_held WHERE uid = ? ORDER BY stake DESC LIMIT 1");
    st.releaseStake = Stmt(db, "DELETE FROM stakes_held WHERE stake = ?");
    st.allHeld = Stmt(db, "SELECT stake, uid, room, coins FROM stakes_held ORDER BY stake");
    st.begin = Stmt(db, "BEGIN IMMEDIATE");
    st.commit = Stmt(db, "COMMIT");
    st.rollback = Stmt(db, "ROLLBACK");
    for (const Stmt* s :
         {&st.findIdentity, &st.linkIdentity, &st.insertAccount, &st.loadAccount,  &st.saveAccount,
          &st.buddies,      &st.buddyStatus,  &st.buddyCount,    &st.setBuddy,     &st.removeBuddy,
          &st.begin,        &st.commit,       &st.rollback,      &st.balance,      &st.setCoins,
          &st.logMoney,     &st.holdStake,    &st.heldOfUid,     &st.releaseStake, &st.allHeld,
          &st.waitingAt,    &st.sentBy})
        if (!s->Valid()) return nullptr;
    return store;
}

SqliteAccountStore::SqliteAccountStore(sqlite3* db) : m_db(db), m_st(std::make_unique<Statements>()) {}

void SqliteAccountStore::SetBusyTimeout(int ms) {
    sqlite3_busy_timeout(m_db, ms);
}

// sqlite3_close refuses to close a connection that still has statements, so they have to be
// finalized first.
SqliteAccountStore::~SqliteAccountStore() {
    m_st.reset();  // statements before the connection
    sqlite3_close(m_db);
}

// For SQL without parameters or wanted results. The text may hold several statements separated by
// semicolons, as the schema steps do; they run in order up to the first error.
bool SqliteAccountStore::Exec(const char* sql) {
    char* err = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &err) != SQLITE_OK) {
        base::Logger(STORE)->error("{}: {}", sql, err ? err : "?");
        // SQLite allocated the message, so SQLite's own function must free it.
        sqlite3_free(err);
        return false;
    }
    return true;
}

bool SqliteAccountStore::Migrate() {
    int version = 0;
    {
        Stmt s(m_db, "PRAGMA user_version");
        Use u(s);
        if (u.Step() == SQLITE_ROW) version = static_cast<int>(u.Int(0));
    }
    if (version > SchemaVersion) {
        base::Logger(STORE)->error("the data was written by a newer server (schema {}, this server knows {})",
                                   version, SchemaVersion);
        return false;
    }
    // Each step takes the schema from version n to n + 1 in one transaction.
    static const char* const Steps[] = {
        "CREATE TABLE accounts ("
        " uid INTEGER PRIMARY KEY AUTOINCREMENT,"
        " nickname TEXT NOT NULL, nickname_key TEXT NOT NULL UNIQUE,"
        " nation_code TEXT NOT NULL DEFAULT 'UN', pic_url TEXT NOT NULL DEFAULT '',"
        " avatar_icon INTEGER NOT NULL DEFAULT 0, exp INTEGER NOT NULL DEFAULT 0,"
        " coins INTEGER NOT NULL DEFAULT 0, crystals INTEGER NOT NULL DEFAULT 0,"
        " win_count INTEGER NOT NULL DEFAULT 0, lose_count INTEGER NOT NULL DEFAULT 0,"
        " win_count_ai INTEGER NOT NULL DEFAULT 0, lose_count_ai INTEGER NOT NULL DEFAULT 0,"
        " score INTEGER NOT NULL DEFAULT 0, counter_day INTEGER NOT NULL DEFAULT 0,"
        " ads_coin_used INTEGER NOT NULL DEFAULT 0, ads_coin_last INTEGER NOT NULL DEFAULT 0,"
        " ads_crystal_used INTEGER NOT NULL DEFAULT 0, ads_crystal_last INTEGER NOT NULL DEFAULT 0,"
        " spin_free_used INTEGER NOT NULL DEFAULT 0, spin_free_last INTEGER NOT NULL DEFAULT 0,"
        " spin_video_used INTEGER NOT NULL DEFAULT 0, spin_video_last INTEGER NOT NULL DEFAULT 0,"
        " bonus_day INTEGER NOT NULL DEFAULT 0, bonus_day_count INTEGER NOT NULL DEFAULT 0,"
        " bonus_videos INTEGER NOT NULL DEFAULT 0, com_open INTEGER NOT NULL DEFAULT 0,"
        " com_last_reward INTEGER NOT NULL DEFAULT 0, com_games INTEGER NOT NULL DEFAULT 0);"
        "CREATE TABLE identities (id_hash BLOB PRIMARY KEY,"
        " uid INTEGER NOT NULL REFERENCES accounts(uid)) WITHOUT ROWID;"
        "CREATE TABLE buddies (owner INTEGER NOT NULL REFERENCES accounts(uid),"
        " other INTEGER NOT NULL REFERENCES accounts(uid), status INTEGER NOT NULL,"
        " PRIMARY KEY (owner, other)) WITHOUT ROWID;",
        // The money log. A stake's own row is the stake; the one row that settles it (a match
        // result or a return at start) names it in `stake`. An older file's accounts open the
        // log with their balances as they stand.
        "CREATE TABLE money_log (id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " uid INTEGER NOT NULL REFERENCES accounts(uid), coins INTEGER NOT NULL,"
        " crystals INTEGER NOT NULL, reason TEXT NOT NULL, at INTEGER NOT NULL, room INTEGER,"
        " stake INTEGER);"
        "CREATE INDEX money_log_uid ON money_log(uid);"
        "CREATE INDEX money_log_stake ON money_log(stake) WHERE stake IS NOT NULL;"
        "CREATE TABLE stakes_held (stake INTEGER PRIMARY KEY,"
        " uid INTEGER NOT NULL REFERENCES accounts(uid), room INTEGER NOT NULL, coins INTEGER NOT NULL);"
        "CREATE INDEX stakes_held_uid ON stakes_held(uid);"
        "INSERT INTO money_log (uid, coins, crystals, reason, at)"
        " SELECT uid, coins, crystals, 'opening', CAST(strftime('%s', 'now') AS INTEGER) FROM accounts;",
        // Games against the computer pay from their start's time and up to a number a day; the
        // requests one account sent are counted by the other side of the key.
        "ALTER TABLE accounts ADD COLUMN com_started_at INTEGER NOT NULL DEFAULT 0;"
        "ALTER TABLE accounts ADD COLUMN com_paid_today INTEGER NOT NULL DEFAULT 0;"
        "CREATE INDEX buddies_other ON buddies(other, status);",
    };
    static_assert(std::size(Steps) == SchemaVersion);
    for (; version < SchemaVersion; ++version) {
        if (!Exec("BEGIN IMMEDIATE")) return false;
        const std::string bump = "PRAGMA user_version = " + std::to_string(version + 1);
        if (!Exec(Steps[version]) || !Exec(bump.c_str())) {
            Exec("ROLLBACK");
            return false;
        }
        if (!Exec("COMMIT")) return false;
        base::Logger(STORE)->info("schema now at version {}", version + 1);
    }
    return true;
}

// Nothing is returned when the hash is unknown, and also when the query fails.
std::optional<std::int32_t> SqliteAccountStore::FindIdentity(const IdentityHash& id) {
    Use u(m_st->findIdentity);
    u.Bind(id);
    if (u.Step() != SQLITE_ROW) return std::nullopt;
    return static_cast<std::int32_t>(u.Int(0));
}

// True when the hash belongs to uid afterwards, whether it was linked now or before. If it belongs
// to account 7, linking it to 7 again gives true; linking it to 8 changes nothing, finds 7 as the
// owner and gives false.
bool SqliteAccountStore::LinkIdentity(const IdentityHash& id, std::int32_t uid) {
    {
        Use u(m_st->linkIdentity);
        u.Bind(id).Bind(uid);
        if (u.Step() != SQLITE_DONE) return false;
    }
    const auto owner = FindIdentity(id);
    return owner && *owner == uid;
}

// The account row, its identity link and its first log row are written in one transaction, so a
// failure at any of these steps leaves none of them behind. The nickname is stored as given, while
// nicknameKey is the form that has to be unique.
CreateResult SqliteAccountStore::CreateAccount(const Account& f, const std::string& nicknameKey,
                                               const IdentityHash& id) {
    CreateResult result;
    Transaction([&] {
        // Checked first, so a platform id that already has an account is reported as such even if
        // the nickname is taken too.
        if (FindIdentity(id)) {
            result.status = CreateStatus::IdentityTaken;
            return false;
        }
        {
            Use u(m_st->insertAccount);
            u.Bind(f.nickname).Bind(nicknameKey).Bind(f.nationCode).Bind(f.picUrl).Bind(f.avatarIcon);
            u.Bind(f.exp).Bind(f.coins).Bind(f.crystals);
            const int rc = u.Step();
            // The unique nickname_key is the constraint this insert can run into: the uid is
            // assigned by SQLite and all bound values are non-null.
            if (rc == SQLITE_CONSTRAINT) {
                result.status = CreateStatus::NicknameTaken;
                return false;
            }
            if (rc != SQLITE_DONE) return false;
        }
        // The uid is the table's rowid. It must be read before LogMoney, whose insert replaces the
        // connection's last rowid.
        const auto uid = static_cast<std::int32_t>(sqlite3_last_insert_rowid(m_db));
        if (!LinkIdentity(id, uid)) return false;
        // The starting balance is logged as a change from zero; without this row the log would
        // fall short of the balance from the first day.
        if (LogMoney(uid, f.coins, f.crystals, "signup", 0, 0) == 0) return false;
        result.status = CreateStatus::Ok;
        result.uid = uid;
        return true;
    });
    if (result.status == CreateStatus::Ok && result.uid == 0) result.status = CreateStatus::Failed;
    return result;
}

std::optional<Account> SqliteAccountStore::LoadAccount(std::int32_t uid) {
    Use u(m_st->loadAccount);
    u.Bind(uid);
    if (u.Step() != SQLITE_ROW) return std::nullopt;
    Account a;
    int c = 0;
    auto i32 = [&] { return static_cast<std::int32_t>(u.Int(c++)); };
    a.uid = i32();
    a.nickname = u.Text(c++);
    a.nationCode = u.Text(c++);
    a.picUrl = u.Text(c++);
    a.avatarIcon = static_cast<std::uint8_t>(u.Int(c++));
    a.exp = i32();
    a.coins = i32();
    a.crystals = i32();
    a.winCount = i32();
    a.loseCount = i32();
    a.winCountAI = i32();
    a.loseCountAI = i32();
    a.score = i32();
    a.counterDay = i32();
    a.adsCoinUsed = i32();
    a.adsCoinLast = u.Int(c++);
    a.adsCrystalUsed = i32();
    a.adsCrystalLast = u.Int(c++);
    a.spinFreeUsed = i32();
    a.spinFreeLast = u.Int(c++);
    a.spinVideoUsed = i32();
    a.spinVideoLast = u.Int(c++);
    a.bonusDay = i32();
    a.bonusDayCount = i32();
    a.bonusVideos = i32();
    a.comOpen = i32();
    a.comLastReward = i32();
    a.comGames = i32();
    a.comStartedAt = u.Int(c++);
    a.comPaidToday = i32();
    return a;
}

bool SqliteAccountStore::SaveAccount(const Account& a, const MoneyNote& note) {
    return Transaction([&] {
        const auto before = BalanceOf(a.uid);
        if (!before) return false;
        std::int64_t stake = 0;
        std::int32_t room = note.room;
        if (note.settlesStake) {
            // A result pays only a seat that staked: no stake, no money from nothing.
            Use u(m_st->heldOfUid);
            u.Bind(a.uid);
            if (u.Step() != SQLITE_ROW) return false;
            stake = u.Int(0);
            room = static_cast<std::int32_t>(u.Int(1));
        }
        {
            Use u(m_st->saveAccount);
            u.Bind(a.nationCode).Bind(a.picUrl).Bind(a.avatarIcon).Bind(a.exp).Bind(a.coins).Bind(a.crystals);
            u.Bind(a.winCount).Bind(a.loseCount).Bind(a.winCountAI).Bind(a.loseCountAI).Bind(a.score);
            u.Bind(a.counterDay)
                .Bind(a.adsCoinUsed)
                .Bind(a.adsCoinLast)
                .Bind(a.adsCrystalUsed)
                .Bind(a.adsCrystalLast);
            u.Bind(a.spinFreeUsed).Bind(a.spinFreeLast).Bind(a.spinVideoUsed).Bind(a.spinVideoLast);
            u.Bind(a.bonusDay)
                .Bind(a.bonusDayCount)
                .Bind(a.bonusVideos)
                .Bind(a.comOpen)
                .Bind(a.comLastReward);
            u.Bind(a.comGames).Bind(a.comStartedAt).Bind(a.comPaidToday).Bind(a.uid);
            if (u.Step() != SQLITE_DONE || sqlite3_changes(m_db) != 1) return false;
        }
        const std::int64_t coins = a.coins - before->coins;
        const std::int64_t crystals = a.crystals - before->crystals;
        if (coins == 0 && crystals == 0 && stake == 0) return true;
        if (LogMoney(a.uid, coins, crystals, note.reason, room, stake) == 0) return false;
        if (stake == 0) return true;
        Use u(m_st->releaseStake);
        u.Bind(stake);
        return u.Step() == SQLITE_DONE && sqlite3_changes(m_db) == 1;
    });
}

// Gives nothing for an unknown account, which the callers treat as a reason to roll back.
std::optional<SqliteAccountStore::Coins> SqliteAccountStore::BalanceOf(std::int32_t uid) {
    Use u(m_st->balance);
    u.Bind(uid);
    if (u.Step() != SQLITE_ROW) return std::nullopt;
    return Coins{u.Int(0), u.Int(1)};
}

// Records a signed change, not a balance, and returns the id of the new row, or 0 on failure. Call
// it in the same transaction as the balance update it describes; apart, a failure between them
// would leave the log and the balance in disagreement.
std::int64_t SqliteAccountStore::LogMoney(std::int32_t uid, std::int64_t coins, std::int64_t crystals,
                                          std::string_view reason, std::int32_t room, std::int64_t stake) {
    Use u(m_st->logMoney);
    // The time is the machine's clock in whole seconds, without the ClockOffsetSec setting.
    u.Bind(uid).Bind(coins).Bind(crystals).Bind(reason).Bind(static_cast<std::int64_t>(std::time(nullptr)));
    u.BindOrNull(room).BindOrNull(stake);
    if (u.Step() != SQLITE_DONE) return 0;
    return sqlite3_last_insert_rowid(m_db);
}

// Moves coins from the balance into a held stake. With 5000 coins and a stake of 300, the balance
// becomes 4700, the log gets a row of -300, say with id 42, and stakes_held gets stake 42 with 300
// coins. A stake of 0 is accepted and held too; a negative one would add coins and is refused.
bool SqliteAccountStore::HoldStake(std::int32_t uid, std::int32_t coins, std::int32_t room) {
    if (coins < 0) return false;
    return Transaction([&] {
        const auto before = BalanceOf(uid);
        if (!before || before->coins < coins) return false;
        {
            // A second stake while one is held would be taken twice for one seat.
            Use u(m_st->heldOfUid);
            u.Bind(uid);
            // SQLITE_DONE here means that no stake was found. A row and an error both refuse the
            // new stake.
            if (u.Step() != SQLITE_DONE) {
                base::Logger(STORE)->warn("account {} already holds a stake; none taken for room {}", uid,
                                          room);
                return false;
            }
        }
        {
            Use u(m_st->setCoins);
            u.Bind(before->coins - coins).Bind(uid);
            if (u.Step() != SQLITE_DONE) return false;
        }
        // The log row comes first because its id becomes the key of the held row. It names no
        // stake itself, since it is the stake.
        const std::int64_t stake = LogMoney(uid, -coins, 0, "stake", room, 0);
        if (stake == 0) return false;
        Use u(m_st->holdStake);
        u.Bind(stake).Bind(uid).Bind(room).Bind(coins);
        return u.Step() == SQLITE_DONE;
    });
}

// Gives back every held stake without asking whether its match is still going on, so it has to run
// before new stakes are taken. A failure undoes all of them and returns nothing; a result with
// count 0 means there were none.
std::optional<ReturnedStakes> SqliteAccountStore::ReturnHeldStakes() {
    ReturnedStakes returned;
    const bool ok = Transaction([&] {
        struct Held {
            std::int64_t stake;
            std::int32_t uid, room;
            std::int64_t coins;
        };
        // The rows are collected before the loop below deletes from the same table, as changing a
        // table while a query walks it can make rows appear or vanish.
        std::vector<Held> held;
        {
            Use u(m_st->allHeld);
            int rc = 0;
            while ((rc = u.Step()) == SQLITE_ROW)
                held.push_back({u.Int(0), static_cast<std::int32_t>(u.Int(1)),
                                static_cast<std::int32_t>(u.Int(2)), u.Int(3)});
            if (rc != SQLITE_DONE) return false;
        }
        for (const Held& h : held) {
            const auto before = BalanceOf(h.uid);
            if (!before) return false;
            // The sum is made in 64 bits and capped, because accounts are loaded with 32-bit
            // coins. A balance of 2147483600 with a stake of 100 ends at 2147483647, so 47 coins
            // are added.
            const std::int64_t after = std::min<std::int64_t>(before->coins + h.coins, INT32_MAX);
            {
                Use u(m_st->setCoins);
                u.Bind(after).Bind(h.uid);
                if (u.Step() != SQLITE_DONE) return false;
            }
            // Logs what was really added, 47 in that case and not 100, so that the log still adds
            // up to the balance.
            if (LogMoney(h.uid, after - before->coins, 0, "stake_return", h.room, h.stake) == 0) return false;
            Use u(m_st->releaseStake);
            u.Bind(h.stake);
            if (u.Step() != SQLITE_DONE) return false;
            ++returned.count;
            returned.coins += h.coins;
        }
        return true;
    });
    if (!ok) return std::nullopt;
    return returned;
}

std::optional<std::int32_t> SqliteAccountStore::HeldStake(std::int32_t uid) {
    Stmt s(m_db, "SELECT coins FROM stakes_held WHERE uid = ? ORDER BY stake DESC LIMIT 1");
    Use u(s);
    u.Bind(uid);
    if (u.Step() != SQLITE_ROW) return std::nullopt;
    return static_cast<std::int32_t>(u.Int(0));
}

bool SqliteAccountStore::ReturnStake(std::int32_t uid) {
    return Transaction([&] {
        std::int64_t stake = 0, coins = 0;
        std::int32_t room = 0;
        {
            Stmt s(m_db,
                   "SELECT stake, room, coins FROM stakes_held WHERE uid = ? ORDER BY stake DESC LIMIT 1");
            Use u(s);
            u.Bind(uid);
            if (u.Step() != SQLITE_ROW) return false;
            stake = u.Int(0);
            room = static_cast<std::int32_t>(u.Int(1));
            coins = u.Int(2);
        }
        const auto before = BalanceOf(uid);
        if (!before) return false;
        const std::int64_t after = std::min<std::int64_t>(before->coins + coins, INT32_MAX);
        {
            Use u(m_st->setCoins);
            u.Bind(after).Bind(uid);
            if (u.Step() != SQLITE_DONE) return false;
        }
        if (LogMoney(uid, after - before->coins, 0, "stake_return", room, stake) == 0) return false;
        Use u(m_st->releaseStake);
        u.Bind(stake);
        return u.Step() == SQLITE_DONE && sqlite3_changes(m_db) == 1;
    });
}

std::vector<BuddyEntry> SqliteAccountStore::BuddyList(std::int32_t owner, int limit) {
    std::vector<BuddyEntry> rows;
    Use u(m_st->buddies);
    u.Bind(owner).Bind(std::int64_t{std::max(0, limit)});
    while (u.Step() == SQLITE_ROW) {
        BuddyEntry e;
        e.row = {static_cast<std::int32_t>(u.Int(0)), static_cast<std::uint8_t>(u.Int(1))};
        e.other.uid = e.row.other;
        e.other.nickname = u.Text(2);
        e.other.nationCode = u.Text(3);
        e.other.picUrl = u.Text(4);
        e.other.avatarIcon = static_cast<std::uint8_t>(u.Int(5));
        e.other.exp = static_cast<std::int32_t>(u.Int(6));
        rows.push_back(std::move(e));
    }
    return rows;
}

int SqliteAccountStore::RequestsWaitingAt(std::int32_t owner) {
    Use u(m_st->waitingAt);
    u.Bind(owner);
    return u.Step() == SQLITE_ROW ? static_cast<int>(u.Int(0)) : 0;
}

int SqliteAccountStore::RequestsSentBy(std::int32_t sender) {
    Use u(m_st->sentBy);
    u.Bind(sender);
    return u.Step() == SQLITE_ROW ? static_cast<int>(u.Int(0)) : 0;
}

// The direction counts: the row for (owner, other) is separate from the one for (other, owner) and
// may have another status, or be absent.
std::optional<std::uint8_t> SqliteAccountStore::BuddyStatus(std::int32_t owner, std::int32_t other) {
    Use u(m_st->buddyStatus);
    u.Bind(owner).Bind(other);
    if (u.Step() != SQLITE_ROW) return std::nullopt;
    return static_cast<std::uint8_t>(u.Int(0));
}

// Counts rows with status 0 only; a row of any other status is listed by Buddies but not counted
// here.
int SqliteAccountStore::BuddyCount(std::int32_t owner) {
    Use u(m_st->buddyCount);
    u.Bind(owner);
    return u.Step() == SQLITE_ROW ? static_cast<int>(u.Int(0)) : 0;
}

// Writes one direction. A caller that needs both sides to change together makes both calls inside
// one Transaction. The foreign keys make it fail when either account does not exist.
bool SqliteAccountStore::SetBuddy(std::int32_t owner, std::int32_t other, std::uint8_t status) {
    Use u(m_st->setBuddy);
    u.Bind(owner).Bind(other).Bind(status);
    return u.Step() == SQLITE_DONE;
}

// True also when there was no such row, so repeating the call is harmless. The row in the other
// direction stays.
bool SqliteAccountStore::RemoveBuddy(std::int32_t owner, std::int32_t other) {
    Use u(m_st->removeBuddy);
    u.Bind(owner).Bind(other);
    return u.Step() == SQLITE_DONE;
}

MoneyAudit SqliteAccountStore::AuditMoney() {
    MoneyAudit audit;
    auto problem = [&](std::string text) {
        ++audit.problemCount;
        if (audit.problems.size() < 20) audit.problems.push_back(std::move(text));
    };
    auto n = [](std::int64_t v) { return std::to_string(v); };
    // Every query runs on one snapshot, so a running server's writes cannot tear the sums.
    if (!Exec("BEGIN")) {
        problem("the store cannot be read");
        return audit;
    }
    auto query = [&](const char* sql, const std::function<void(const Use&)>& row) {
        Stmt s(m_db, sql);
        if (!s.Valid()) {
            problem(std::string("query failed: ") + sql);
            return;
        }
        Use u(s);
        int rc = 0;
        while ((rc = u.Step()) == SQLITE_ROW) row(u);
        if (rc != SQLITE_DONE) problem(std::string("query failed: ") + sqlite3_errmsg(m_db));
    };
    query("SELECT COUNT(*), COALESCE(SUM(coins), 0), COALESCE(SUM(crystals), 0) FROM accounts",
          [&](const Use& u) {
              audit.accounts = u.Int(0);
              audit.coins = u.Int(1);
              audit.crystals = u.Int(2);
          });
    query("SELECT COUNT(*) FROM money_log", [&](const Use& u) { audit.rows = u.Int(0); });
    query(
        "SELECT a.uid, a.coins, a.crystals, COALESCE(m.c, 0), COALESCE(m.k, 0) FROM accounts a"
        " LEFT JOIN (SELECT uid, SUM(coins) AS c, SUM(crystals) AS k FROM money_log GROUP BY uid) m"
        " ON m.uid = a.uid WHERE a.coins != COALESCE(m.c, 0) OR a.crystals != COALESCE(m.k, 0) ORDER BY "
        "a.uid",
        [&](const Use& u) {
            problem("account " + n(u.Int(0)) + " holds " + n(u.Int(1)) + " coins and " + n(u.Int(2)) +
                    " crystals; its log adds up to " + n(u.Int(3)) + " and " + n(u.Int(4)));
        });
    query("SELECT uid, coins, crystals FROM accounts WHERE coins < 0 OR crystals < 0", [&](const Use& u) {
        problem("account " + n(u.Int(0)) + " is below zero: " + n(u.Int(1)) + " coins, " + n(u.Int(2)) +
                " crystals");
    });
    query("SELECT id, uid FROM money_log WHERE uid NOT IN (SELECT uid FROM accounts)", [&](const Use& u) {
        problem("log row " + n(u.Int(0)) + " names account " + n(u.Int(1)) + ", which does not exist");
    });
    // A stake ends in exactly one way: still held, settled by its match's result, or returned.
    query(
        "SELECT s.id, s.uid, -s.coins,"
        " (SELECT COUNT(*) FROM money_log r WHERE r.stake = s.id AND r.reason != 'stake_return'),"
        " (SELECT COUNT(*) FROM money_log r WHERE r.stake = s.id AND r.reason = 'stake_return'),"
        " (SELECT COUNT(*) FROM stakes_held h WHERE h.stake = s.id)"
        " FROM money_log s WHERE s.reason = 'stake'",
        [&](const Use& u) {
            const auto settled = u.Int(3), returned = u.Int(4), held = u.Int(5);
            audit.stakesSettled += settled;
            audit.stakesReturned += returned;
            audit.stakesHeld += held;
            if (settled + returned + held != 1)
                problem("stake " + n(u.Int(0)) + " of account " + n(u.Int(1)) + " (" + n(u.Int(2)) +
                        " coins) is held " + n(held) + ", settled " + n(settled) + " and returned " +
                        n(returned) + " times");
        });
    query(
        "SELECT r.id, r.stake FROM money_log r LEFT JOIN money_log s ON s.id = r.stake"
        " WHERE r.stake IS NOT NULL AND (s.id IS NULL OR s.reason != 'stake' OR s.uid != r.uid)",
        [&](const Use& u) {
            problem("log row " + n(u.Int(0)) + " settles " + n(u.Int(1)) +
                    ", which is no stake of its account");
        });
    query(
        "SELECT r.id, r.coins, -s.coins FROM money_log r JOIN money_log s ON s.id = r.stake"
        " WHERE r.reason = 'stake_return' AND (r.coins < 0 OR r.coins > -s.coins)",
        [&](const Use& u) {
            problem("log row " + n(u.Int(0)) + " returns " + n(u.Int(1)) + " coins of a stake of " +
                    n(u.Int(2)));
        });
    query(
        "SELECT h.stake, h.uid FROM stakes_held h LEFT JOIN money_log s ON s.id = h.stake"
        " WHERE s.id IS NULL OR s.reason != 'stake' OR s.uid != h.uid OR -s.coins != h.coins",
        [&](const Use& u) {
            problem("held stake " + n(u.Int(0)) + " of account " + n(u.Int(1)) +
                    " does not match its log row");
        });
    // Money only from a match that happened: every result settles a stake its account held.
    query("SELECT id, uid, coins FROM money_log WHERE reason = 'result' AND stake IS NULL",
          [&](const Use& u) {
              problem("log row " + n(u.Int(0)) + " pays account " + n(u.Int(1)) + " a result of " +
                      n(u.Int(2)) + " coins without a held stake");
          });
    query("SELECT uid, COUNT(*) FROM stakes_held GROUP BY uid HAVING COUNT(*) > 1", [&](const Use& u) {
        problem("account " + n(u.Int(0)) + " holds " + n(u.Int(1)) + " stakes at once");
    });
    Exec("COMMIT");
    return audit;
}

// Commits when work returns true, otherwise rolls back and returns false. A nested call only
// passes its result on and undoes nothing by itself, so the outer work must return false too if
// the inner failure is to be rolled back.
bool SqliteAccountStore::Transaction(const std::function<bool()>& work) {
    // Nested calls join the outer transaction.
    if (m_transactionDepth > 0) return work();
    {
        // If the write lock cannot be had within the busy timeout, work is not run at all.
        Use u(m_st->begin);
        if (u.Step() != SQLITE_DONE) return false;
    }
    ++m_transactionDepth;
    bool ok = false;
    try {
        ok = work();
    } catch (...) {
        // The depth must come back down before the exception leaves; otherwise later calls would
        // take themselves for nested ones and run without a transaction of their own.
        --m_transactionDepth;
        Use u(m_st->rollback);
        u.Step();
        throw;
    }
    --m_transactionDepth;
    if (ok) {
        Use u(m_st->commit);
        // A commit can fail and leave the transaction open, for example when the database is busy.
        // Control then falls through to the rollback, so that the next BEGIN finds none open.
        if (u.Step() == SQLITE_DONE) return true;
    }
    Use u(m_st->rollback);
    u.Step();
    return false;
}

}  // namespace server
