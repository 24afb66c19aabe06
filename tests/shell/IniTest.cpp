#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/INIProcessor.h"
#include "runtime/services/MemoryResources.h"

namespace {

struct Entry {
    std::string section, key, value;
    // Lets EXPECT_EQ compare whole vectors; the stream operator below makes a mismatch readable.
    bool operator==(const Entry&) const = default;
    friend std::ostream& operator<<(std::ostream& os, const Entry& e) {
        return os << "[" << e.section << "] " << e.key << "=" << e.value;
    }
};

// The result follows the iteration order of the sections and their keys, so comparing two results
// also compares order. A section without keys leaves no trace in it.
std::vector<Entry> Entries(const INIFile& file) {
    std::vector<Entry> out;
    for (const auto& [name, section] : file.Sections()) {
        for (const auto& [key, value] : section.keyValues()) out.push_back({name, key, value});
    }
    return out;
}

struct IniCase {
    std::string label;
    std::string text;
    std::vector<Entry> want;
    // GoogleTest finds this by argument-dependent lookup and prints the label instead of the
    // members.
    friend void PrintTo(const IniCase& c, std::ostream* os) { *os << c.label; }
};

class IniRead : public testing::TestWithParam<IniCase> {};

TEST_P(IniRead, FilesEachKeyUnderItsSection) {
    EXPECT_EQ(Entries(INIProcessor::ReadText(GetParam().text)), GetParam().want) << GetParam().text;
}

// Spaces go from keys and values, and the first '=' splits: " my key = a = b " gives "mykey" and
// "a=b". A closed, non-empty pair of brackets makes the line a header even after an '=', as in
// "key=value [Other]". A lone CR also ends a line, so "x=1\ry=2" holds two pairs. "[A" has neither
// ']' nor '=', so it is ignored and the next key lands in the unnamed section.
INSTANTIATE_TEST_SUITE_P(
    Lines, IniRead,
    testing::Values(
        IniCase{"plain",
                "[Net]\nhost=localhost\nport = 7000\n",
                {{"Net", "host", "localhost"}, {"Net", "port", "7000"}}},
        IniCase{"inner_equals", "[S]\n my key = a = b \n", {{"S", "mykey", "a=b"}}},
        IniCase{"bracket_wins", "[S]\nkey=value [Other]\nk=v\n", {{"Other", "k", "v"}}},
        IniCase{"before_any_header", "early=1\n[S]\nlate=2\n", {{"", "early", "1"}, {"S", "late", "2"}}},
        IniCase{"header_twice",
                "[A]\nx=1\n[B]\ny=2\n[A]\nz=3\n",
                {{"A", "x", "1"}, {"A", "z", "3"}, {"B", "y", "2"}}},
        IniCase{"later_key_replaces", "[A]\nx=1\nx=2\n", {{"A", "x", "2"}}},
        IniCase{"ignored_lines", "[A]\n\nno equals\n=value\nkey=\n  = v\n", {}},
        IniCase{"no_comment_syntax", "[A]\n;note=1\n", {{"A", ";note", "1"}}},
        IniCase{"empty_brackets_are_no_header", "[A]\n[]\nk=v\n", {{"A", "k", "v"}}},
        IniCase{"header_names_keep_spaces", "[ A b ]\nk=v\n", {{" A b ", "k", "v"}}},
        IniCase{"case_sensitive",
                "[a]\nK=1\nk=2\n[A]\nK=3\n",
                {{"a", "K", "1"}, {"a", "k", "2"}, {"A", "K", "3"}}},
        IniCase{"crlf_and_cr", "[A]\r\nx=1\ry=2\r\n", {{"A", "x", "1"}, {"A", "y", "2"}}},
        IniCase{"unclosed_bracket", "[A\nk=v\n", {{"", "k", "v"}}}));

TEST(IniFileModel, ANewFileHasNoSectionNames) {
    INIFile file;
    EXPECT_EQ(file.SectionCount(), 0);
    // With no sections the names are nullopt, not an empty vector.
    EXPECT_FALSE(file.GetSectionNames().has_value());
    EXPECT_EQ(file.GetSection("x"), nullptr);
    EXPECT_FALSE(file.GetValue("x", "y").has_value());
    file.SetValue("S", "k", "v");
    EXPECT_EQ(file.GetValue("S", "k"), "v");
    EXPECT_FALSE(file.GetValue("S", "K").has_value());
    EXPECT_EQ(file.GetSectionNames(), std::vector<std::string>{"S"});
    file.Dispose();
    EXPECT_TRUE(file.IsDisposed());
    EXPECT_EQ(file.SectionCount(), 0);
    // Disposing twice has to be accepted.
    file.Dispose();
}

TEST(IniRead, MissingInputReadsAsNothing) {
    rt::MemoryResources resources;
    EXPECT_FALSE(INIProcessor::ReadFile(resources, "Config/None").has_value());
    EXPECT_FALSE(INIProcessor::ReadFile(std::filesystem::path("/nonexistent/x.ini")).has_value());
    // The text starts with a UTF-8 byte order mark, which must not end up in the section name. The
    // resource is found under the same path it was added with.
    resources.Add("Config/server.ini", "\xEF\xBB\xBF[Db]\npath=/var/x\n");
    auto file = INIProcessor::ReadFile(resources, "Config/server.ini");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->GetValue("Db", "path"), "/var/x");
}

TEST(IniRead, ALongLineWithoutAUsablePairIsIgnored) {
    // Two long lines, neither usable: the first is a key with an empty value, the second opens
    // brackets without closing them. No section may come out of either.
    const std::string line(20000, 'a');
    const INIFile file = INIProcessor::ReadText(line + "=\n[" + std::string(20000, '[') + "\n");
    EXPECT_EQ(file.SectionCount(), 0);
}

class IniFiles : public testing::Test {
protected:
    void SetUp() override {
        // The directory carries the test's name so that tests do not share files. For a
        // parameterized test that name contains a slash and the case index, which makes a nested
        // path and is why create_directories is used.
        m_dir = std::filesystem::temp_directory_path() /
                ("dorvani_ini_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that ended before TearDown may have left.
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    static std::string Slurp(const std::filesystem::path& p) {
        // Binary mode keeps line endings untranslated, so the comparison is byte for byte. A file
        // that cannot be opened gives an empty string.
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    std::filesystem::path m_dir;
};

TEST_F(IniFiles, WritesSectionsInOrderAndReadsThemBack) {
    INIFile file;
    file.SetValue("", "loose", "1");
    file.SetValue("Net", "host", "example");
    file.SetValue("Net", "port", "7000");
    const auto path = m_dir / "s.ini";
    ASSERT_TRUE(INIProcessor::WriteFile(path, &file, false));
    // The unnamed section is written as "[]", and a blank line follows every section, the last one
    // included.
    EXPECT_EQ(Slurp(path), "[]\nloose=1\n\n[Net]\nhost=example\nport=7000\n\n");
    auto back = INIProcessor::ReadFile(path);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(Entries(*back), Entries(file));  // "[]" reads as no header: the loose key stays unnamed
}

TEST_F(IniFiles, RefusesNothingToWriteAndKeepsAnExistingFileUnlessAsked) {
    INIFile empty;
    const auto path = m_dir / "e.ini";
    // Overwriting is allowed here, so the refusal comes from the file having no entries, or from
    // the null pointer in the next call.
    EXPECT_FALSE(INIProcessor::WriteFile(path, &empty, true));
    EXPECT_FALSE(INIProcessor::WriteFile(path, nullptr, true));
    EXPECT_FALSE(std::filesystem::exists(path));
    INIFile file;
    file.SetValue("A", "k", "new");
    // The temporary stream closes at the end of this statement, so the content is on disk before
    // WriteFile runs.
    std::ofstream(path) << "[A]\nk=old\n";
    EXPECT_FALSE(INIProcessor::WriteFile(path, &file, false));
    EXPECT_EQ(INIProcessor::ReadFile(path)->GetValue("A", "k"), "old");
    EXPECT_TRUE(INIProcessor::WriteFile(path, &file, true));
    EXPECT_EQ(INIProcessor::ReadFile(path)->GetValue("A", "k"), "new");
}

// One entry that is added next to a fixed one. The refused and the accepted cases both use this
// type.
struct BrokenEntry {
    std::string section, key, value;
    friend void PrintTo(const BrokenEntry& e, std::ostream* os) { *os << e.section << "/" << e.key; }
};

// WithParamInterface is used because IniFiles already derives from testing::Test; TestWithParam
// would bring in a second Test base.
class IniUnwritable : public IniFiles, public testing::WithParamInterface<BrokenEntry> {};

TEST_P(IniUnwritable, AnEntryThatWouldNotReadBackIsRefusedAndTheOldFileStays) {
    const auto path = m_dir / "keep.ini";
    std::ofstream(path, std::ios::binary) << "[A]\nk=old\n";
    INIFile file;
    file.SetValue("A", "k", "new");
    file.SetValue(GetParam().section, GetParam().key, GetParam().value);
    EXPECT_FALSE(INIProcessor::WriteFile(path, &file, true));
    EXPECT_EQ(Slurp(path), "[A]\nk=old\n");
}

// In the uncommented cases a line break would split the entry: "v\n[Evil]\nroot=1" would read back
// as x=v plus a section Evil with its own key. "v [B] w" fails because brackets inside a value
// still make the line a header.
INSTANTIATE_TEST_SUITE_P(Entries, IniUnwritable,
                         testing::Values(BrokenEntry{"A", "x", "v\n[Evil]\nroot=1"},
                                         BrokenEntry{"A", "x\ry", "v"}, BrokenEntry{"B\r\nC", "x", "v"},
                                         BrokenEntry{"A", "x", "[B]"},  // reads as a section header
                                         BrokenEntry{"A", "x", ""},     // "x=" is no pair
                                         BrokenEntry{"A", "k=x", "v"},  // the key ends at the first '='
                                         BrokenEntry{"A", "x", "a b"},  // spaces are dropped on reading
                                         BrokenEntry{"A", " x", "v"},   //
                                         BrokenEntry{"A", "", "v"},     // "=v" files nothing
                                         BrokenEntry{"A", "[S]", "v"},  // a header again
                                         BrokenEntry{"A]", "x", "v"},   // "[A]]" names section A
                                         BrokenEntry{"", "x", "v"},     // "[]" after "[A]" continues A
                                         BrokenEntry{"A", "x", "v [B] w"}));

class IniRoundTrip : public IniFiles, public testing::WithParamInterface<BrokenEntry> {};

TEST_P(IniRoundTrip, AnEntryThatReadsBackTheSameIsWritten) {
    const auto path = m_dir / "ok.ini";
    INIFile file;
    file.SetValue("A", "k", "v");
    file.SetValue(GetParam().section, GetParam().key, GetParam().value);
    ASSERT_TRUE(INIProcessor::WriteFile(path, &file, true));
    auto back = INIProcessor::ReadFile(path);
    ASSERT_TRUE(back);
    // The fixed entry is part of the comparison too, so the added one must not disturb its
    // neighbour.
    EXPECT_EQ(Entries(*back), Entries(file));
}

// These sit close to the refused cases. "x=a=b" splits at the first '=' and keeps the rest, and
// ';' or '#' starts no comment. "v]" and "[v" each hold only one half of a bracket pair, so
// neither line is a header. Non-ASCII bytes pass through unchanged.
INSTANTIATE_TEST_SUITE_P(Entries, IniRoundTrip,
                         testing::Values(BrokenEntry{"A", "x", "a=b"}, BrokenEntry{"A", ";x", "1"},
                                         BrokenEntry{"B", "x", "v]"}, BrokenEntry{"B", "x", "\xED\x95\x9C"},
                                         BrokenEntry{"B", "#x", "[v"}));

}  // namespace
