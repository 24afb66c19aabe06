// The desktop's own services: resources from a folder, the device, the data folder, whole-file
// writes and the desktop service set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <sys/stat.h>

#include "AsOtherUser.h"
#include "ServicesTempDir.h"
#include "base/AtomicFile.h"
#include "runtime/services/DataDirectory.h"
#include "runtime/services/DesktopDevice.h"
#include "runtime/services/FileResources.h"
#include "runtime/services/ServiceFactory.h"

namespace rt {
namespace {

using testing_support::FilesStartingWith;
using testing_support::GiveTo;
using testing_support::ReadAll;
using testing_support::RunAs;
using testing_support::TempDir;
using testing_support::WriteAll;

// Keeps just the permission bits, so results compare directly with octal modes such as 0600. A
// path that cannot be read by stat gives 0, which fails those comparisons instead of throwing.
mode_t ModeOf(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? (info.st_mode & 0777) : 0;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnv {
public:
    // An empty optional unsets the variable for the scope. The old value is copied before the
    // change, because setenv and unsetenv may invalidate the pointer getenv returned.
    ScopedEnv(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    // Held as a bare pointer and used again in the destructor, so the name must outlive the
    // object; the tests pass string literals.
    const char* m_name;
    // Empty when the variable was not set before, which is different from being set to an empty
    // string: the destructor then unsets it.
    std::optional<std::string> m_old;
};

// ---- resources

class FolderResources : public testing::Test {
protected:
    // Builds the tree the lookups run against. The served folder is assets; secret.txt lies beside
    // it, so a lookup that climbs out, or follows Link.txt, would find a real file and show up as
    // a failure.
    void SetUp() override {
        std::filesystem::create_directories(m_dir / "assets/Table/Localize");
        WriteAll(m_dir / "assets/Table/Table_Define.csv", "Key,Value\n");
        WriteAll(m_dir / "assets/Table/Localize/Localize_EN.json", "{}");
        // SetUp makes no Status folder, so this stream fails to open and nothing is written. The
        // lookup case for this path relies on that and expects no result.
        WriteAll(m_dir / "assets/Status/Android_game_status.xml", "");
        WriteAll(m_dir / "assets/readme", "exact");
        WriteAll(m_dir / "secret.txt", "outside");
        std::filesystem::create_symlink(m_dir / "secret.txt", m_dir / "assets/Table/Link.txt");
    }
    TempDir m_dir;
};

struct LookupCase {
    std::string path;
    // Empty when the path must not be found. Exists has to agree with LoadText in both directions.
    std::optional<std::string> want;
};
class FolderLookup : public FolderResources, public testing::WithParamInterface<LookupCase> {};

TEST_P(FolderLookup, FindsWhatLiesInsideTheFolderOnly) {
    FileResources resources(m_dir / "assets");
    EXPECT_EQ(resources.LoadText(GetParam().path), GetParam().want);
    EXPECT_EQ(resources.Exists(GetParam().path), GetParam().want.has_value());
}

// The climbing paths would hit a real file if they were followed: Table/../../secret goes from
// assets/Table up to assets, then up to the temporary folder, where secret.txt matches once its
// extension is left out. An empty result therefore means refusal, not a file that happens to be
// absent.
INSTANTIATE_TEST_SUITE_P(
    Paths, FolderLookup,
    testing::Values(LookupCase{"Table/Table_Define", "Key,Value\n"},         // extension left out
                    LookupCase{"Table/Table_Define.csv", "Key,Value\n"},     // given in full
                    LookupCase{"Table/Localize/Localize_EN", "{}"},          // .json
                    LookupCase{"readme", "exact"},                           // the exact name first
                    LookupCase{"Status/Android_game_status", std::nullopt},  // its folder is missing
                    LookupCase{"Table/Table_Nope", std::nullopt},
                    LookupCase{"Table", std::nullopt},  // a folder is no resource
                    LookupCase{"../secret", std::nullopt}, LookupCase{"Table/../../secret", std::nullopt},
                    LookupCase{"", std::nullopt}, LookupCase{"/etc/passwd", std::nullopt},
                    LookupCase{"Table\\..\\..\\secret", std::nullopt},
                    LookupCase{"Table/Link", std::nullopt}));  // a link that points outside

TEST_F(FolderResources, FolderComesFromTheArgumentElseTheEnvironmentElseTheBuild) {
    {
        // The inner block limits the variable's life, so the old value is back before the next
        // ScopedEnv saves it.
        ScopedEnv env("DORVANI_ASSET_DIR", (m_dir / "assets").string());
        EXPECT_EQ(FileResources().LoadText("readme"), "exact");
        // The variable still names assets here, yet secret is found one level up, so the argument
        // wins over the environment.
        EXPECT_EQ(FileResources(m_dir.Path()).LoadText("secret"), "outside");
    }
    // With the variable unset, DefaultRoot falls back to the DORVANI_ASSET_DIR macro, which shares
    // the variable's name but is fixed when the test is compiled.
    ScopedEnv env("DORVANI_ASSET_DIR", std::nullopt);
    EXPECT_EQ(FileResources::DefaultRoot(), std::filesystem::path(DORVANI_ASSET_DIR));
}

TEST_F(FolderResources, BytesComeBackWhole) {
    std::string bytes;
    // Covers each byte value once, including zero and the line-ending characters, so a load that
    // stops at a null or translates text would change the result.
    for (int i = 0; i < 256; ++i) bytes += char(i);
    WriteAll(m_dir / "assets/Table/blob.png", bytes);
    auto loaded = FileResources(m_dir / "assets").LoadBytes("Table/blob");
    ASSERT_TRUE(loaded);
    EXPECT_EQ(std::string(loaded->begin(), loaded->end()), bytes);
}

// ---- device

TEST(DesktopDevice, IdentifierIsMadeOnceAndKeptPrivately) {
    TempDir dir;
    std::string id = DesktopDevice(dir.Path()).UniqueIdentifier();
    EXPECT_TRUE(DesktopDevice::IsIdentifier(id)) << id;
    // A second device object on the same folder must take the identifier from the file, since it
    // shares no memory with the first.
    EXPECT_EQ(DesktopDevice(dir.Path()).UniqueIdentifier(), id);
    EXPECT_EQ(ModeOf(dir / "device-id"), 0600u);
    TempDir other;
    // A different folder has to give a different identifier, so it is not derived from the machine
    // alone.
    EXPECT_NE(DesktopDevice(other.Path()).UniqueIdentifier(), id);
    EXPECT_TRUE(FilesStartingWith(dir.Path(), "device-id.tmp").empty());
}

TEST(DesktopDevice, AMalformedIdentifierIsKeptAsideBeforeANewOneIsMade) {
    TempDir dir;
    WriteAll(dir / "device-id", "not an id");
    std::string id = DesktopDevice(dir.Path()).UniqueIdentifier();
    EXPECT_TRUE(DesktopDevice::IsIdentifier(id));
    // Reading again must return the new identifier. Had the fresh file been judged malformed too,
    // a second set-aside copy would break the count below.
    EXPECT_EQ(DesktopDevice(dir.Path()).UniqueIdentifier(), id);
    auto aside = FilesStartingWith(dir.Path(), "device-id.corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadAll(aside[0]), "not an id");
}

TEST(DesktopDevice, AnUnreadableIdentifierIsNeverReplaced) {
    // Root can read a file whatever its mode, so the chmod to 0 below has an effect only under an
    // unprivileged user.
    DORVANI_UNPRIVILEGED_USER_OR_SKIP(user);
    TempDir dir;
    GiveTo(user, dir.Path());
    const std::string kept = "0123456789abcdef0123456789abcdef\n";
    // The callback reports through its return value: an empty string means success, other text is
    // the failure message checked afterwards.
    std::string failure = RunAs(user, [&]() -> std::string {
        WriteAll(dir / "device-id", kept);
        ::chmod((dir / "device-id").c_str(), 0);
        std::string id = DesktopDevice(dir.Path()).UniqueIdentifier();
        if (!id.empty()) return "an identifier was given out: " + id;
        return {};
    });
    EXPECT_EQ(failure, "");
    // Compared outside RunAs, because the file still has mode 0 and the unprivileged user could
    // not read it back.
    EXPECT_EQ(ReadAll(dir / "device-id"), kept);
    // The prefix also matches names such as device-id.tmp-... and device-id.corrupt-..., so a
    // count of one shows that neither kind of copy was left.
    EXPECT_EQ(FilesStartingWith(dir.Path(), "device-id").size(), 1u);
}

// Cleanup goes by the form of the suffix: the copy ending in twelve hexadecimal digits is removed,
// while one with the same prefix but another ending is kept.
TEST(DesktopDevice, TemporaryCopiesLeftByAKilledWriteAreRemoved) {
    TempDir dir;
    WriteAll(dir / "device-id.tmp-0123456789ab", "half");
    WriteAll(dir / "device-id.tmp-notours", "other");
    EXPECT_TRUE(DesktopDevice::IsIdentifier(DesktopDevice(dir.Path()).UniqueIdentifier()));
    EXPECT_FALSE(std::filesystem::exists(dir / "device-id.tmp-0123456789ab"));
    EXPECT_TRUE(std::filesystem::exists(dir / "device-id.tmp-notours"));
}

TEST(DesktopDevice, DescribesItselfFromTheKernel) {
    TempDir dir;
    DesktopDevice device(dir.Path());
    EXPECT_FALSE(device.Model().empty());
    // rfind with start position 0 can match only at the beginning, so this is a starts-with test.
    EXPECT_EQ(device.OperatingSystem().rfind("Linux ", 0), 0u);
}

TEST(DesktopDevice, OpensOnlyWebAndMailAddressesWithoutAShell) {
    TempDir dir;
    // "true" stands in for xdg-open: it takes the address as its argument and exits.
    DesktopDevice device(dir.Path(), "true");
    EXPECT_TRUE(device.OpenURL("https://example.org/store?id=1&x=2"));
    EXPECT_TRUE(device.OpenURL("mailto:support@example.org"));
    // Covers other schemes, a space inside the address, an empty string, a scheme with nothing
    // after it and a trailing newline.
    for (const char* refused : {"file:///etc/passwd", "javascript:alert(1)", "https://a.org/ x", "",
                                "https://", "steam://run/1", "http://a.org/\n"}) {
        EXPECT_FALSE(device.OpenURL(refused)) << refused;
    }
    // An acceptable address still gives false when the opener program cannot be found.
    DesktopDevice missing(dir.Path(), "dorvani-no-such-opener");
    EXPECT_FALSE(missing.OpenURL("https://example.org/"));
    EXPECT_FALSE(device.QuitRequested());
    // Quit records a request and returns; the process goes on, and the flag is what a caller has
    // to look at.
    device.Quit();
    EXPECT_TRUE(device.QuitRequested());
}

// ---- data folder and whole-file writes

TEST(DataDirectory, FollowsXdgThenHomeAndIsPrivate) {
    TempDir dir;
    {
        ScopedEnv xdg("XDG_DATA_HOME", (dir / "xdg").string());
        std::filesystem::path folder = DataDirectory();
        EXPECT_EQ(folder, dir / "xdg" / "dorvani");
        EXPECT_TRUE(std::filesystem::is_directory(folder));
        EXPECT_EQ(ModeOf(folder), 0700u);
        // The parent folder did not exist either, so it is created along the way with the same
        // private mode.
        EXPECT_EQ(ModeOf(dir / "xdg"), 0700u);
    }
    // A relative XDG_DATA_HOME is skipped, and the lookup moves on to HOME with .local/share
    // added.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
    ScopedEnv home("HOME", (dir / "home").string());
    EXPECT_EQ(DataDirectory(), dir / "home" / ".local" / "share" / "dorvani");
    // A folder passed in is used as it is, with no dorvani level added, but is still created with
    // mode 0700.
    EXPECT_EQ(DataDirectory(dir / "given"), dir / "given");
    EXPECT_EQ(ModeOf(dir / "given"), 0700u);
}

TEST(AtomicFile, WriteReplacesCreateNeverDoes) {
    TempDir dir;
    auto file = dir / "f";
    EXPECT_EQ(base::AtomicFile::Create(file, base::AtomicFile::Bytes("one")),
              base::AtomicFile::CreateResult::Created);
    EXPECT_EQ(base::AtomicFile::Create(file, base::AtomicFile::Bytes("two")),
              base::AtomicFile::CreateResult::AlreadyExists);
    EXPECT_EQ(ReadAll(file), "one");
    EXPECT_TRUE(base::AtomicFile::Write(file, base::AtomicFile::Bytes("three"), 0644));
    EXPECT_EQ(ReadAll(file), "three");
    EXPECT_EQ(ModeOf(file), 0644u);
    EXPECT_FALSE(base::AtomicFile::Write(dir / "missing-folder" / "f", base::AtomicFile::Bytes("x")));
    EXPECT_EQ(FilesStartingWith(dir.Path(), "f").size(), 1u);  // no temporary left behind
    // The file holds "three", five bytes against a limit of 4. The result is empty rather than the
    // first four bytes.
    EXPECT_EQ(base::AtomicFile::Read(file, 4), std::nullopt);  // over the size limit
    EXPECT_EQ(base::AtomicFile::Read(dir / "nothing"), std::nullopt);
}

// ---- the desktop set

TEST(MakeDesktopServices, KeepsItsFilesInTheDataFolder) {
    TempDir dir;
    auto data = dir / "data";
    {
        // The block destroys the first set before the second one opens the same files, so the
        // values read later come from disk.
        Services services = MakeDesktopServices(data);
        ASSERT_TRUE(services.preferences && services.securePreferences && services.http &&
                    services.resources && services.random && services.device && services.audio);
        // The desktop set leaves the renderer empty, so code using it must expect null there.
        EXPECT_FALSE(services.renderer);
        services.preferences->SetString("SavedRoomInfoData", "[]");
        services.securePreferences->SetString("LastLoginGuestID", services.device->UniqueIdentifier());
    }
    EXPECT_EQ(ModeOf(data), 0700u);
    for (const char* name : {"preferences.db", "secure.db", "secure.key", "device-id"}) {
        EXPECT_TRUE(std::filesystem::exists(data / name)) << name;
    }
    Services again = MakeDesktopServices(data);
    EXPECT_EQ(again.preferences->GetString("SavedRoomInfoData"), "[]");
    // Compares two separately stored values: the one saved in the secure preferences and the one
    // the new device reads from its own file.
    EXPECT_EQ(again.securePreferences->GetString("LastLoginGuestID"), again.device->UniqueIdentifier());
}

}  // namespace
}  // namespace rt
