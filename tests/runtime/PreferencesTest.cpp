// The preference stores on disk: values survive a reopen, writes are committed when they return,
// a damaged file is moved aside rather than emptied, and the encrypted store shows no text.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include <sqlite3.h>
#include <sys/stat.h>

#include "AsOtherUser.h"
#include "ServicesTempDir.h"
#include "runtime/services/EncryptedPreferences.h"
#include "runtime/services/SqlitePreferences.h"
#include "runtime/services/SqliteStore.h"

namespace rt {
namespace {

using testing_support::FilesStartingWith;
using testing_support::GiveTo;
using testing_support::ReadAll;
using testing_support::RunAs;
using testing_support::TempDir;
using testing_support::WriteAll;

// Describes one store to run the shared tests on. open builds a new store over the given folder on
// each call, and storeFile is the name by which tests find the store and its side files.
struct StoreKind {
    std::string name;
    std::string storeFile;
    std::function<std::unique_ptr<IPreferences>(const std::filesystem::path& dir)> open;
};

StoreKind Plain() {
    return {"Plain", "preferences.db", [](const std::filesystem::path& dir) {
                return std::make_unique<SqlitePreferences>(dir / "preferences.db");
            }};
}

// The key lies in a file of its own next to the store, so a test can damage or remove one without
// the other.
StoreKind Encrypted() {
    return {"Encrypted", "secure.db", [](const std::filesystem::path& dir) {
                return std::make_unique<EncryptedPreferences>(dir / "secure.db", dir / "secure.key");
            }};
}

// Runs each test below once per store kind. The folder belongs to the fixture, and stores opened
// in a test body are closed before it goes.
class DiskPreferences : public testing::TestWithParam<StoreKind> {
protected:
    // Two calls give two independent stores on the same file. Used as a temporary, as in
    // Open()->SetString(...), the store closes at the end of the statement.
    std::unique_ptr<IPreferences> Open() { return GetParam().open(m_dir.Path()); }
    std::filesystem::path StoreFile() const { return m_dir / GetParam().storeFile; }
    TempDir m_dir;
};

TEST_P(DiskPreferences, ValuesSurviveAReopen) {
    const std::string json =
        R"([{"saveName":"Evening","saveDate":"Tue, 05 Mar 2019 17:04:09","playerList":[]}])";
    {
        // This store closes with the block, so the values read further down must come from disk.
        auto prefs = Open();
        prefs->SetString("SavedRoomInfoData", json);
        // A stored 0 is read back with a default of 1, which tells it apart from a missing value.
        prefs->SetInt("BGMSound_Option", 0);
        prefs->SetInt("EffectSound_Option", -3);
        prefs->SetString("LastLoginGuestID", "");
        prefs->SetString("Gone", "soon");
        prefs->DeleteKey("Gone");
        prefs->SetString("Twice", "first");
        prefs->SetString("Twice", "second");
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetString("SavedRoomInfoData"), json);
    EXPECT_EQ(prefs->GetInt("BGMSound_Option", 1), 0);
    EXPECT_EQ(prefs->GetInt("EffectSound_Option", 1), -3);
    EXPECT_TRUE(prefs->HasKey("LastLoginGuestID"));  // an empty text is still a stored value
    EXPECT_EQ(prefs->GetString("LastLoginGuestID", "default"), "");
    EXPECT_FALSE(prefs->HasKey("Gone"));
    EXPECT_EQ(prefs->GetString("Gone", "none"), "none");
    EXPECT_EQ(prefs->GetString("Twice"), "second");
}

TEST_P(DiskPreferences, KeysAndValuesAreDataNeverStatementText) {
    // If keys or values were pasted into the SQL, the quote would end the literal and the rest
    // would drop the table. It is used as key and as value, so both paths are covered.
    const std::string hostile = "x'); DROP TABLE prefs; --";
    const std::string unicode = "\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4 \xF0\x9F\x8E\xB2 \"quoted\" \\ \n";
    // The length is given because a plain literal would end at the zero byte. A store that treated
    // values as C strings would return just "a".
    const std::string binaryish("a\0b", 3);
    {
        auto prefs = Open();
        prefs->SetString(hostile, hostile);
        prefs->SetString("unicode", unicode);
        prefs->SetString("nul", binaryish);
        // Larger than the biggest page SQLite allows (65536 bytes), so the value has to be spread
        // over several pages.
        prefs->SetString("long", std::string(200000, 'z'));
    }
    auto prefs = Open();
    EXPECT_EQ(prefs->GetString(hostile), hostile);
    EXPECT_EQ(prefs->GetString("unicode"), unicode);
    EXPECT_EQ(prefs->GetString("nul"), binaryish);
    EXPECT_EQ(prefs->GetString("long").size(), 200000u);
}

// GetInt reads a stored text as a number when it is one: "on" falls back to the default 1, "2"
// gives 2. The text itself stays as it was.
TEST_P(DiskPreferences, GetIntOfATextThatIsNoIntegerGivesTheDefault) {
    auto prefs = Open();
    prefs->SetString("BGMSound_Option", "on");
    EXPECT_EQ(prefs->GetInt("BGMSound_Option", 1), 1);
    prefs->SetString("BGMSound_Option", "2");
    EXPECT_EQ(prefs->GetInt("BGMSound_Option", 1), 2);
    EXPECT_EQ(prefs->GetString("BGMSound_Option"), "2");
}

TEST_P(DiskPreferences, AWriteIsCommittedWhenItReturns) {
    auto writer = Open();
    writer->SetString("LastLoginPlatformType", "GUEST");
    // A second store on the same file sees it at once: nothing waits in a buffer or transaction.
    auto reader = Open();
    EXPECT_EQ(reader->GetString("LastLoginPlatformType"), "GUEST");
    writer->DeleteKey("LastLoginPlatformType");
    // The reader was opened before the delete, so it must look at the file again and not answer
    // from a copy taken at opening.
    EXPECT_FALSE(reader->HasKey("LastLoginPlatformType"));
}

TEST_P(DiskPreferences, ADamagedFileIsMovedAsideAndAFreshStoreWorks) {
    { Open()->SetString("LastLoginGuestID", "kept"); }
    std::string garbage(8192, '\0');
    // Fills the file with a fixed pattern that has no SQLite header: the first bytes are 7, 138
    // and 18 (269 % 251). Being repeatable, it can be compared byte for byte below.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = char((i * 131 + 7) % 251);
    WriteAll(StoreFile(), garbage);
    // A write-ahead log left next to the file could put good pages back over the garbage. remove
    // simply returns false when there is none.
    std::filesystem::remove(StoreFile().string() + "-wal");

    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("LastLoginGuestID"));
    prefs->SetString("LastLoginGuestID", "fresh");
    EXPECT_EQ(prefs->GetString("LastLoginGuestID"), "fresh");

    // The name goes on after ".corrupt-" with a part that the test does not know, so it searches
    // by prefix and expects exactly one match.
    auto aside = FilesStartingWith(m_dir.Path(), GetParam().storeFile + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), garbage);  // the damaged bytes are still there to look at
    prefs.reset();
    // Reading through another store after closing the first shows that the fresh value went to
    // disk and not just to memory.
    EXPECT_EQ(Open()->GetString("LastLoginGuestID"), "fresh");
}

TEST_P(DiskPreferences, AFileThatCannotBeCreatedLeavesAWorkingStoreInMemory) {
    Open().reset();  // the encrypted store's key exists, so the folder below is no orphaned store
    // The prefix also catches side files such as the write-ahead log, which carry the store's name
    // plus an ending.
    for (const auto& file : FilesStartingWith(m_dir.Path(), GetParam().storeFile))
        std::filesystem::remove(file);
    std::filesystem::create_directory(StoreFile());  // a folder where the file should be
    // With something inside, the folder cannot be removed by a plain remove, and the last check
    // can tell that it was left alone.
    WriteAll(StoreFile() / "inside", "x");
    auto prefs = Open();
    EXPECT_FALSE(prefs->SetInt("BGMSound_Option", 1));  // it did not reach disk, and says so
    // The value is still served for this run, although the write answered false.
    EXPECT_EQ(prefs->GetInt("BGMSound_Option", 0), 1);
    EXPECT_TRUE(std::filesystem::exists(StoreFile() / "inside"));
}

TEST_P(DiskPreferences, AWriteWaitsBrieflyForALockAndFailsWhenItStaysHeld) {
    ASSERT_TRUE(Open()->SetString("LastLoginGuestID", "before"));
    auto prefs = Open();
    sqlite3* other = nullptr;  // another run holding the write lock
    ASSERT_EQ(sqlite3_open(StoreFile().c_str(), &other), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, without waiting for a first change.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(prefs->SetString("LastLoginGuestID", "while locked"));
    // The failed write must have kept trying for at least half a second. That is a lower limit;
    // the test sets no upper one.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(500));

    // Lets the lock go after 200 ms, well within the half second that a write was just seen to
    // wait, so the next SetString should get through.
    std::thread release([other] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    });
    ASSERT_EQ(sqlite3_exec(other, "SELECT 1", nullptr, nullptr, nullptr), SQLITE_OK);
    EXPECT_TRUE(prefs->SetString("LastLoginGuestID", "after"));  // the lock went within the wait
    // The thread uses the same connection, so it has to finish before the connection is closed.
    release.join();
    sqlite3_close(other);
    EXPECT_EQ(Open()->GetString("LastLoginGuestID"), "after");
    // A store that is merely busy must not be taken for a damaged one and moved away.
    EXPECT_TRUE(FilesStartingWith(m_dir.Path(), GetParam().storeFile + ".corrupt-").empty());
}

TEST_P(DiskPreferences, AWriteToAReadOnlyStoreAnswersFalseAndKeepsTheValue) {
    // Root is not held back by mode bits, so the read-only file has to be tried as an ordinary
    // user.
    DORVANI_UNPRIVILEGED_USER_OR_SKIP(user);
    GiveTo(user, m_dir.Path().string());
    // The body answers with a description of what went wrong, or an empty string, and the check on
    // it is made outside.
    std::string failure = RunAs(user, [&]() -> std::string {
        if (!Open()->SetString("LastLoginGuestID", "kept")) return "the first write failed";
        ::chmod(StoreFile().c_str(), 0444);
        // Opened after the mode change, so this store meets a file that it can read but not write.
        // All three kinds of change must then answer false.
        auto prefs = Open();
        if (prefs->SetString("LastLoginGuestID", "lost")) return "a write to a read-only store answered true";
        if (prefs->SetInt("BGMSound_Option", 0)) return "SetInt to a read-only store answered true";
        if (prefs->DeleteKey("LastLoginGuestID")) return "a delete in a read-only store answered true";
        return {};
    });
    EXPECT_EQ(failure, "");
    ::chmod(StoreFile().c_str(), 0600);
    // The rejected write and delete left the first value in place, and the file was not treated as
    // damaged.
    EXPECT_EQ(Open()->GetString("LastLoginGuestID"), "kept");
    EXPECT_TRUE(FilesStartingWith(m_dir.Path(), GetParam().storeFile + ".corrupt-").empty());
}

// A store left owned by root after one run with sudo, readable by others or not.
TEST_P(DiskPreferences, AStoreOwnedByAnotherUserIsReportedAndLeftUntouched) {
    DORVANI_UNPRIVILEGED_USER_OR_SKIP(user);
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to leave a file owned by another user";
    // The folder goes to the user before the store exists, so the files that the next line creates
    // still belong to root.
    GiveTo(user, m_dir.Path().string());
    ASSERT_TRUE(Open()->SetString("LastLoginGuestID", "kept"));
    // Only the store stays root's: its key is the user's own.
    for (const auto& file : FilesStartingWith(m_dir.Path(), "")) {
        // rfind with position 0 matches only at the start of the name, so this skips the store and
        // its side files and hands over the rest, such as secure.key.
        if (file.filename().string().rfind(GetParam().storeFile, 0) != 0) GiveTo(user, file.string());
    }
    // With 0644 the user can read the store but not write it; with 0600 neither is possible. Both
    // must end the same way.
    for (mode_t mode : {0644, 0600}) {
        ::chmod(StoreFile().c_str(), mode);
        std::string before = ReadAll(StoreFile());
        std::string failure = RunAs(user, [&]() -> std::string {
            auto prefs = Open();
            if (prefs->SetString("LastLoginGuestID", "lost"))
                return "a write that cannot reach disk answered true";
            return {};
        });
        // std::oct prints the mode in its usual form, 644 instead of 420.
        EXPECT_EQ(failure, "") << std::oct << mode;
        EXPECT_EQ(ReadAll(StoreFile()), before) << std::oct << mode;
        EXPECT_TRUE(FilesStartingWith(m_dir.Path(), GetParam().storeFile + ".corrupt-").empty())
            << std::oct << mode;
        // Read back as root, which can open the file in either mode.
        EXPECT_EQ(Open()->GetString("LastLoginGuestID"), "kept") << std::oct << mode;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, DiskPreferences, testing::Values(Plain(), Encrypted()),
                         [](const testing::TestParamInfo<StoreKind>& info) { return info.param.name; });

// ---- the encrypted store

class EncryptedStore : public testing::Test {
protected:
    std::unique_ptr<EncryptedPreferences> Open() {
        return std::make_unique<EncryptedPreferences>(m_dir / "secure.db", m_dir / "secure.key");
    }
    // The prefix takes in the write-ahead log and other side files as well as the store itself,
    // but not secure.key.
    std::string AllStoreBytes() {
        std::string bytes;
        for (const auto& file : FilesStartingWith(m_dir.Path(), "secure.db")) bytes += ReadAll(file);
        return bytes;
    }
    // Runs SQL on the store file directly, as something else on the disk might.
    void Sql(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir / "secure.db").c_str(), &db), SQLITE_OK);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        // SQLite allocates the message, so it has to be freed here. On success it is null and the
        // call does nothing.
        sqlite3_free(error);
        sqlite3_close(db);
    }
    int SqlCount(const std::string& sql) {
        sqlite3* db = nullptr;
        sqlite3_stmt* statement = nullptr;
        // Stays -1 if opening, preparing or stepping fails, so a missing table is not mistaken for
        // a count of 0.
        int count = -1;
        if (sqlite3_open((m_dir / "secure.db").c_str(), &db) == SQLITE_OK &&
            sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            count = sqlite3_column_int(statement, 0);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return count;
    }
    // Changes one bit in the middle of a row's value and keeps its length, so the size gives no
    // hint of the damage. The row must exist and its value must not be empty.
    void FlipABitInRow(int rowid) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_dir / "secure.db").c_str(), &db), SQLITE_OK);
        sqlite3_stmt* read = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE rowid = ?1", -1, &read, nullptr),
                  SQLITE_OK);
        sqlite3_bind_int(read, 1, rowid);
        ASSERT_EQ(sqlite3_step(read), SQLITE_ROW);
        // Copied before the statement is finalized, because SQLite's pointer to the blob is not
        // valid after that.
        std::string value(static_cast<const char*>(sqlite3_column_blob(read, 0)),
                          sqlite3_column_bytes(read, 0));
        sqlite3_finalize(read);
        // XOR with 0x10 flips a single bit: 0x41 would become 0x51.
        value[value.size() / 2] ^= 0x10;
        sqlite3_stmt* write = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, "UPDATE prefs SET value = ?1 WHERE rowid = ?2", -1, &write, nullptr),
                  SQLITE_OK);
        sqlite3_bind_blob(write, 1, value.data(), int(value.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(write, 2, rowid);
        EXPECT_EQ(sqlite3_step(write), SQLITE_DONE);
        sqlite3_finalize(write);
        sqlite3_close(db);
    }
    // The store moves rows that do not open into the table prefs_aside. The result is -1 while
    // that table does not exist.
    int RowsSetAside() { return SqlCount("SELECT count(*) FROM prefs_aside"); }
    TempDir m_dir;
};

TEST_F(EncryptedStore, NoKeyOrValueTextAppearsInItsFiles) {
    const std::string keys[] = {"LastLoginGuestID", "LastLoginPCID", "LastLoginPlatformType"};
    const std::string values[] = {"guest-3f9a1c77e2d4", "desk-typed-identifier", "GOOGLE"};
    auto prefs = Open();
    for (int i = 0; i < 3; ++i) prefs->SetString(keys[i], values[i]);
    prefs->SetInt("BGMSound_Option", 123456789);
    // Run twice, since the bytes may sit in different files while the store is open and after it
    // has closed. The ASSERT leaves only this lambda, not the test.
    auto check = [&](const std::string& when) {
        std::string bytes = AllStoreBytes();
        // Searching an empty string would find nothing and let all the checks below pass.
        ASSERT_FALSE(bytes.empty());
        for (const auto& text : keys) EXPECT_EQ(bytes.find(text), std::string::npos) << text << " " << when;
        for (const auto& text : values) EXPECT_EQ(bytes.find(text), std::string::npos) << text << " " << when;
        EXPECT_EQ(bytes.find("BGMSound_Option"), std::string::npos) << when;
        EXPECT_EQ(bytes.find("123456789"), std::string::npos) << when;
    };
    check("while open");  // the write-ahead log holds the newest pages
    prefs.reset();
    check("after closing");
    // The values must also be readable again, otherwise a store that saved nothing would pass.
    EXPECT_EQ(Open()->GetString("LastLoginGuestID"), "guest-3f9a1c77e2d4");
}

TEST_F(EncryptedStore, KeyFileIsPrivateAndHoldsThirtyTwoBytes) {
    Open()->SetString("LastLoginGuestID", "g");
    struct stat info {};
    ASSERT_EQ(::stat((m_dir / "secure.key").c_str(), &info), 0);
    // The mask drops the file type bits and keeps the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(info.st_size, 32);
    std::string key = ReadAll(m_dir / "secure.key");
    // The raw key must not turn up in the store's own files, where it would undo the encryption.
    EXPECT_EQ(AllStoreBytes().find(key), std::string::npos);
    EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "secure.key.tmp").empty());
}

// Without its key the old store cannot be read, so it is kept under another name and a new one
// starts empty. The copy must match the old file byte for byte.
TEST_F(EncryptedStore, AMissingKeyFileMovesTheStoreAside) {
    Open()->SetString("LastLoginGuestID", "old");
    std::string before = ReadAll(m_dir / "secure.db");
    std::filesystem::remove(m_dir / "secure.key");
    auto prefs = Open();
    EXPECT_FALSE(prefs->HasKey("LastLoginGuestID"));
    prefs->SetString("LastLoginGuestID", "new");
    auto aside = FilesStartingWith(m_dir.Path(), "secure.db.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), before);
    // A second open must find the replacement key and the new store together, so nothing is moved
    // aside again.
    EXPECT_EQ(Open()->GetString("LastLoginGuestID"), "new");
}

// A key that is present but cannot be read differs from a missing one: it may be readable again
// later. So writes answer false, and neither file is replaced or moved.
TEST_F(EncryptedStore, AnUnreadableKeyLeavesKeyAndStoreUntouched) {
    DORVANI_UNPRIVILEGED_USER_OR_SKIP(user);
    GiveTo(user, m_dir.Path().string());
    std::string failure = RunAs(user, [&]() -> std::string {
        if (!Open()->SetString("LastLoginGuestID", "kept")) return "the first write failed";
        std::string key = ReadAll(m_dir / "secure.key");
        std::string store = ReadAll(m_dir / "secure.db");
        ::chmod((m_dir / "secure.key").c_str(), 0);
        {
            // The block closes this store before the key's mode is restored and the files are
            // compared.
            auto prefs = Open();
            if (prefs->SetString("LastLoginGuestID", "lost")) return "a write without the key answered true";
        }
        ::chmod((m_dir / "secure.key").c_str(), 0600);
        if (ReadAll(m_dir / "secure.key") != key) return "the key changed";
        if (ReadAll(m_dir / "secure.db") != store) return "the store changed";
        if (!FilesStartingWith(m_dir.Path(), "secure.db.corrupt-").empty())
            return "the store was moved aside";
        if (!FilesStartingWith(m_dir.Path(), "secure.key.corrupt-").empty()) return "the key was moved aside";
        // With the mode restored, the old key must still open the old value.
        if (Open()->GetString("LastLoginGuestID") != "kept") return "the value is gone";
        return {};
    });
    EXPECT_EQ(failure, "");
}

TEST_F(EncryptedStore, OneRowThatDoesNotOpenIsSetAsideAlone) {
    {
        auto prefs = Open();
        for (int i = 0; i < 300; ++i) ASSERT_TRUE(prefs->SetInt("key" + std::to_string(i), i));
    }
    FlipABitInRow(150);
    auto prefs = Open();
    int readable = 0;
    // Adds 1 for each value that comes back right. The default -1 equals no i, so a lost row
    // counts as 0.
    for (int i = 0; i < 300; ++i) readable += prefs->GetInt("key" + std::to_string(i), -1) == i;
    EXPECT_EQ(readable, 299);
    EXPECT_EQ(RowsSetAside(), 1);
    // One bad row out of 300 must not cost the other 299, so the file itself stays in place.
    EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "secure.db.corrupt-").empty());
}

TEST_F(EncryptedStore, StaleTemporaryKeyCopiesAreRemovedAtStart) {
    Open()->SetString("LastLoginGuestID", "g");
    // The leftover has the length of a real key. That "g" still opens afterwards shows that
    // secure.key was used and not this copy.
    WriteAll(m_dir / "secure.key.tmp-0123456789ab", std::string(32, 'x'));
    EXPECT_EQ(Open()->GetString("LastLoginGuestID"), "g");
    EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "secure.key.tmp").empty());
}

struct KeyDamage {
    std::string name;
    std::string keyBytes;
    bool keyProvenDamaged;  // a key of the wrong size; a 32-byte one may just be another key
};
class EncryptedKeyDamage : public EncryptedStore, public testing::WithParamInterface<KeyDamage> {};

// Overwrites the key after the store has closed. In every case the old value must read as missing,
// and the store must accept new values that last through a reopen.
TEST_P(EncryptedKeyDamage, ValuesThatNoLongerOpenAreKeptAsideNotServed) {
    Open()->SetString("LastLoginGuestID", "old");
    WriteAll(m_dir / "secure.key", GetParam().keyBytes);
    auto prefs = Open();
    EXPECT_EQ(prefs->GetString("LastLoginGuestID", "none"), "none");
    if (GetParam().keyProvenDamaged) {
        // A key of the wrong length cannot be the right one, so the whole store file is moved
        // aside.
        EXPECT_EQ(FilesStartingWith(m_dir.Path(), "secure.db.corrupt-").size(), 1u);
    } else {
        // A 32-byte key is plausible, so the file stays where it is and the one row that fails to
        // open goes to prefs_aside.
        EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "secure.db.corrupt-").empty());
        EXPECT_EQ(RowsSetAside(), 1);
    }
    prefs->SetString("LastLoginGuestID", "new");
    prefs.reset();
    EXPECT_EQ(Open()->GetString("LastLoginGuestID"), "new");
}

INSTANTIATE_TEST_SUITE_P(Keys, EncryptedKeyDamage,
                         testing::Values(KeyDamage{"AnotherKey", std::string(32, 'k'), false},
                                         KeyDamage{"ShortKey", std::string(7, 'k'), true},
                                         KeyDamage{"EmptyKey", "", true}),
                         [](const testing::TestParamInfo<KeyDamage>& info) { return info.param.name; });

TEST_F(EncryptedStore, AValueCopiedOntoAnotherKeyDoesNotOpen) {
    {
        auto prefs = Open();
        prefs->SetString("LastLoginPlatformType", "GUEST");
        prefs->SetString("LastLoginGuestID", "victim");
    }
    // Give every row the value of one row: each value is bound to its own key.
    Sql("UPDATE prefs SET value = (SELECT value FROM prefs LIMIT 1)");
    auto prefs = Open();
    EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "secure.db.corrupt-").empty());
    // One of the two rows gets its own value back and still opens; the other now holds a foreign
    // value and is set aside.
    EXPECT_EQ(RowsSetAside(), 1);
    // Compares two flags that must differ, so exactly one key is left. Which one depends on the
    // row that LIMIT 1 picks, as the query sets no order.
    EXPECT_NE(prefs->HasKey("LastLoginPlatformType"), prefs->HasKey("LastLoginGuestID"));
    EXPECT_NE(prefs->GetString("LastLoginGuestID"), "GUEST");
}

// Here the damage comes while the store is open, so it has to be noticed by the read and not by a
// check at opening.
TEST_F(EncryptedStore, AValueChangedOnDiskAfterOpeningIsSetAsideAlone) {
    auto prefs = Open();
    prefs->SetString("LastLoginGuestID", "abc");
    prefs->SetString("LastLoginPCID", "desk");
    // Row 1 is the first key written, LastLoginGuestID; its value becomes 60 zero bytes.
    Sql("UPDATE prefs SET value = zeroblob(60) WHERE rowid = 1");
    EXPECT_EQ(prefs->GetString("LastLoginGuestID", "none"), "none");
    EXPECT_EQ(prefs->GetString("LastLoginPCID"), "desk");
    EXPECT_TRUE(FilesStartingWith(m_dir.Path(), "secure.db.corrupt-").empty());
    EXPECT_EQ(RowsSetAside(), 1);
    prefs->SetString("LastLoginGuestID", "again");
    // Setting the bad row aside frees its key, which can then be written and read as usual.
    EXPECT_EQ(prefs->GetString("LastLoginGuestID"), "again");
}

// ---- the plain store stays readable

TEST(PlainStore, KeepsReadableTextForSavedGames) {
    TempDir dir;
    { SqlitePreferences(dir / "preferences.db").SetString("SavedRoomInfoData", "[]"); }
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "preferences.db").c_str(), &db), SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    // typeof gives the storage class, so this checks that the value is kept as text and not as a
    // blob that happens to hold the same bytes.
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT value, typeof(value) FROM prefs WHERE key = 'SavedRoomInfoData'",
                                 -1, &statement, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    // sqlite3_column_text returns unsigned char, hence the cast for the string comparison.
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)), "[]");
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)), "text");
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Moves two files of the same name aside in quick succession. The returned paths must differ, or
// the second move would overwrite the first copy; an empty path would mean that the move failed.
TEST(SqliteStoreAside, NamesDoNotCollide) {
    TempDir dir;
    WriteAll(dir / "a.db", "1");
    auto first = SqliteStore::MoveAside(dir / "a.db");
    WriteAll(dir / "a.db", "2");
    auto second = SqliteStore::MoveAside(dir / "a.db");
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(ReadAll(first), "1");
    EXPECT_EQ(ReadAll(second), "2");
}

}  // namespace
}  // namespace rt
