/*
 * Fixes the CSV dialect of the two readers and the writer by feeding them small texts and
 * comparing fields. Text or bytes become a CSVFile through line splitting and then field
 * splitting, with the first line also serving as the header index; WriteFile turns such a file
 * back into text that ReadFile must read to the same fields. Lookups outside a file give an empty
 * string or -1, not an error. The block reader is checked separately, because it treats empty
 * lines and white space differently.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>

#include "base/Log.h"

#include "base/CSVBlockReader.h"
#include "base/CSVProcessor.h"
#include "runtime/services/MemoryResources.h"

namespace {

using Fields = std::vector<std::string>;

struct LineCase {
    std::string line;
    Fields want;
    // GoogleTest finds this overload through the type and prints the input line for a failing case
    // in place of raw bytes.
    friend void PrintTo(const LineCase& c, std::ostream* os) { *os << '"' << c.line << '"'; }
};

class CsvLine : public testing::TestWithParam<LineCase> {};

TEST_P(CsvLine, SplitsFieldsTheGameWay) {
    EXPECT_EQ(CSVProcessor::ParseLine(GetParam().line), GetParam().want);
}

// A quote switches comma protection on or off wherever it stands. In a"b,c it opens in mid-field,
// so the comma does not split and the quote itself stays in the text. Trimming is applied outside
// and inside the enclosing quotes, so " inner " in quotes gives inner. An unclosed quote runs to
// the end of the line.
INSTANTIATE_TEST_SUITE_P(
    Dialect, CsvLine,
    testing::Values(LineCase{"a,b,c", {"a", "b", "c"}},
                    LineCase{"a,\"b,c\",d", {"a", "b,c", "d"}},              // quotes protect a comma
                    LineCase{"\"say \"\"hi\"\" now\"", {"say \"hi\" now"}},  // doubled quotes become one
                    LineCase{"a,b,", {"a", "b", ""}},  // trailing comma, trailing empty field
                    LineCase{",", {"", ""}},
                    LineCase{"a\"b,c", {"a\"b,c"}},  // a mid-field quote protects what follows
                    LineCase{"  padded  ,\tx\t", {"padded", "x"}},
                    LineCase{"\"", {""}},  // one quote alone is empty
                    LineCase{"\"\"", {""}}, LineCase{"\" inner \"", {"inner"}}, LineCase{"x", {"x"}},
                    LineCase{"\"open,never closed", {"open,never closed"}},
                    LineCase{"\xED\x95\x9C,\xEA\xB5\xAD", {"\xED\x95\x9C", "\xEA\xB5\xAD"}},
                    // Unicode spaces at the ends go too (no-break, ideographic), not those inside
                    LineCase{"\xC2\xA0KR\xE3\x80\x80,\"\xE2\x80\x83x\xC2\xA0y \"", {"KR", "x\xC2\xA0y"}},
                    LineCase{"\xC2\xA0", {""}}));

// The header and one row remain; 3,4 lies behind the empty line and is never read. The \r\n after
// the header is a single break, otherwise reading would end there.
TEST(CsvRead, StopsAtTheFirstEmptyLine) {
    const CSVFile file = CSVProcessor::ReadText("h1,h2\r\n1,2\n\n3,4\n");
    ASSERT_EQ(file.LineCount(), 2);
    EXPECT_EQ(file.GetFieldText(1, 1), "2");
}

TEST(CsvRead, SplitsAtEveryKindOfLineBreak) {
    // If \r\n counted as two breaks, an empty line would appear before d and reading would stop at
    // three lines.
    const CSVFile file = CSVProcessor::ReadText("a\rb\nc\r\nd");
    ASSERT_EQ(file.LineCount(), 4);
    EXPECT_EQ(file.GetFieldText(3, 0), "d");
}

// Lines are split before quotes are looked at, so a quoted field cannot span lines. Each half is
// parsed alone and loses its unmatched quote.
TEST(CsvRead, ALineBreakInsideQuotesStillEndsTheLine) {
    const CSVFile file = CSVProcessor::ReadText("h\n\"a\nb\"\n");
    ASSERT_EQ(file.LineCount(), 3);
    EXPECT_EQ(file.GetFieldText(1, 0), "a");
    EXPECT_EQ(file.GetFieldText(2, 0), "b");
}

TEST(CsvRead, HeaderNamesFindTheirColumns) {
    const CSVFile file = CSVProcessor::ReadText("Index,Name\n1,one\n");
    EXPECT_EQ(file.GetCategoryIndex("Name"), 1);
    EXPECT_EQ(file.GetCategoryIndex("name"), -1);  // exact case
    EXPECT_EQ(file.GetCategoryIndex("Absent"), -1);
    // The -1 of a failed header lookup can be passed on as a column and reads as empty, so callers
    // need no check in between.
    EXPECT_EQ(file.GetFieldText(1, -1), "");
}

TEST(CsvRead, ADuplicateHeaderKeepsTheRightmostColumnAndAnEmptyOneRegistersNothing) {
    std::ostringstream log;
    auto logger = base::Logger(base::Channels::INFO);
    // The sink is added to the logger for this one read and refers to the local stream, so it must
    // be removed before log goes out of scope.
    logger->sinks().push_back(std::make_shared<spdlog::sinks::ostream_sink_mt>(log));
    const CSVFile file = CSVProcessor::ReadText("Index,,Index\n1,2,3\n");
    logger->sinks().pop_back();
    // The name stands in columns 0 and 2, and the later one replaces the earlier; the empty header
    // in column 1 still takes up its place.
    EXPECT_EQ(file.GetCategoryIndex("Index"), 2);
    EXPECT_EQ(file.GetCategoryIndex(""), -1);
    EXPECT_NE(log.str().find("Duplicate Category(Index)!!!"), std::string::npos) << log.str();
}

TEST(CsvRead, AShortRowReadsItsMissingFieldsAsEmpty) {
    const CSVFile file = CSVProcessor::ReadText("a,b,c\n1\n");
    EXPECT_EQ(file.GetFieldText(1, 2), "");
    // A row past the end reads as empty too, just like a missing column.
    EXPECT_EQ(file.GetFieldText(7, 0), "");
}

struct EncodingCase {
    std::string name;
    std::vector<std::uint8_t> bytes;
    friend void PrintTo(const EncodingCase& c, std::ostream* os) { *os << c.name; }
};

class CsvEncoding : public testing::TestWithParam<EncodingCase> {};

TEST_P(CsvEncoding, AByteOrderMarkIsRecognisedAndSkipped) {
    const CSVFile file = CSVProcessor::ReadBytes(GetParam().bytes);
    ASSERT_EQ(file.LineCount(), 2);
    // If the mark were left in the text it would become part of the first header, and K would not
    // be found.
    EXPECT_EQ(file.GetCategoryIndex("K"), 0);
    EXPECT_EQ(file.GetFieldText(1, 1), "\xEA\xB0\x80");  // U+AC00
}

// The same two lines in each encoding, with plain UTF-8 as the case without a mark. The UTF-32
// little-endian mark begins with the two bytes of the UTF-16 one, so the longer mark has to be
// tried first.
INSTANTIATE_TEST_SUITE_P(
    Marks, CsvEncoding,
    testing::Values(
        EncodingCase{"utf8", {'K', ',', 'V', '\n', '1', ',', 0xEA, 0xB0, 0x80}},
        EncodingCase{"utf8_bom", {0xEF, 0xBB, 0xBF, 'K', ',', 'V', '\n', '1', ',', 0xEA, 0xB0, 0x80}},
        EncodingCase{"utf16le", {0xFF, 0xFE, 'K', 0, ',', 0, 'V', 0, '\n', 0, '1', 0, ',', 0, 0x00, 0xAC}},
        EncodingCase{"utf16be", {0xFE, 0xFF, 0, 'K', 0, ',', 0, 'V', 0, '\n', 0, '1', 0, ',', 0xAC, 0x00}},
        EncodingCase{"utf32le", {0xFF, 0xFE, 0, 0, 'K', 0, 0, 0, ',', 0, 0, 0, 'V',  0,    0, 0,
                                 '\n', 0,    0, 0, '1', 0, 0, 0, ',', 0, 0, 0, 0x00, 0xAC, 0, 0}}));

TEST(CsvRead, EmptyAndBrokenBytesNeverFail) {
    EXPECT_EQ(CSVProcessor::ReadBytes(std::span<const std::uint8_t>{}).LineCount(), 0);
    EXPECT_EQ(CSVProcessor::ReadBytes(std::span<const std::uint8_t>{}).FieldCount(), 0);
    // One byte that never occurs in UTF-8, and one lead byte with nothing after it.
    const std::vector<std::uint8_t> broken{'a', 0xFF, ',', 0xC3};
    const CSVFile file = CSVProcessor::ReadBytes(broken);
    EXPECT_EQ(file.GetFieldText(0, 0), "a\xEF\xBF\xBD");  // undecodable bytes become U+FFFD
}

TEST(CsvRead, MissingInputReadsAsNothing) {
    rt::MemoryResources resources;
    EXPECT_FALSE(CSVProcessor::ReadFile(resources, "Table/Nowhere").has_value());
    EXPECT_FALSE(CSVProcessor::ReadFile(std::filesystem::path("/nonexistent/dir/file.csv")).has_value());
    // Stored with its extension but asked for without it below; the lookup has to bridge the two.
    resources.Add("Table/Here.csv", "A\n1\n");
    auto file = CSVProcessor::ReadFile(resources, "Table/Here");
    ASSERT_TRUE(file.has_value());
    EXPECT_EQ(file->LineCount(), 2);
}

TEST(CsvFileEdit, InsertsSetsAndRemovesLinesWithinBounds) {
    CSVFile file;
    file.NewTextLine(0);
    file.AddFiledText(0, "A");
    file.NewTextLine(5);  // beyond the end: nothing
    EXPECT_EQ(file.LineCount(), 1);
    file.NewTextLine(0);
    file.AddFiledText(0, "first");
    file.SetFiledText(1, 0, "B");
    // The line has one field, so column 3 does not exist; setting a field does not widen the line.
    file.SetFiledText(1, 3, "ignored");
    EXPECT_EQ(file.GetFieldText(0, 0), "first");
    EXPECT_EQ(file.GetFieldText(1, 0), "B");
    file.RemoveLine(2);
    EXPECT_EQ(file.LineCount(), 2);
    file.RemoveLine(0);
    EXPECT_EQ(file.GetFieldText(0, 0), "B");
    file.Dispose();
    EXPECT_TRUE(file.IsDisposed());
    EXPECT_EQ(file.LineCount(), 0);
    // A second Dispose must do no harm.
    file.Dispose();
}

TEST(CsvWrite, FormatsQuotesAndCommas) {
    const std::vector<std::string> fields{"say \"hi\"", "a,b", "plain"};
    // Only fields with a quote or a comma are wrapped: say "hi" gets its inner quotes doubled and
    // a pair around it, while plain is written as it is.
    EXPECT_EQ(CSVProcessor::GetFormattedLineText(fields), "\"say \"\"hi\"\"\",\"a,b\",plain");
    EXPECT_EQ(CSVProcessor::GetFormattedLineText({}), "");
}

class CsvFiles : public testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so tests running at the same time in separate processes do
        // not share files. It is emptied first in case an earlier run ended before TearDown.
        m_dir = std::filesystem::temp_directory_path() /
                ("dorvani_csv_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_dir); }
    std::filesystem::path m_dir;
};

TEST_F(CsvFiles, AWrittenFileReadsBackToTheSameFields) {
    const CSVFile original = CSVProcessor::ReadText("Key,Text\n1,\"a, b\"\n2,\"q\"\"uote\"\n3\n");
    const auto path = m_dir / "out.csv";
    ASSERT_TRUE(CSVProcessor::WriteFile(path, &original, false));
    // Binary mode shows the bytes as stored, including the byte order mark checked below.
    std::ifstream in(path, std::ios::binary);
    std::string raw((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(raw.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_NE(raw.find("3,\n"), std::string::npos);  // a short line is padded to the header's count
    auto back = CSVProcessor::ReadFile(path);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->LineCount(), 4);
    EXPECT_EQ(back->GetFieldText(1, 1), "a, b");
    EXPECT_EQ(back->GetFieldText(2, 1), "q\"uote");
}

// Written bare, the empty field would make an empty line, and reading would stop there with one
// line instead of three. The writer therefore has to put something on that line that still reads
// back as an empty field.
TEST_F(CsvFiles, ALineOfOneEmptyFieldDoesNotEndTheWrittenFile) {
    CSVFile file = CSVProcessor::ReadText("Key\nx\nlast\n");
    file.SetFiledText(1, 0, "");
    const auto path = m_dir / "one_column.csv";
    ASSERT_TRUE(CSVProcessor::WriteFile(path, &file, false));
    auto back = CSVProcessor::ReadFile(path);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->LineCount(), 3);
    EXPECT_EQ(back->GetFieldText(1, 0), "");
    EXPECT_EQ(back->GetFieldText(2, 0), "last");
}

// Reading splits at every line break, even inside quotes, so such a field could not come back
// whole. The write is refused even though overwriting is allowed, and it must fail before it
// touches the old file.
TEST_F(CsvFiles, AFieldWithALineBreakIsNotWrittenAndTheOldFileStays) {
    const auto path = m_dir / "broken.csv";
    // The temporary stream closes at the end of this statement, so the text is on disk before it
    // is used.
    std::ofstream(path) << "A,B\nold,1\n";
    for (const std::string breakText : {"x\ny", "x\ry", "x\r\ny"}) {
        CSVFile file = CSVProcessor::ReadText("A,B\nnew,1\n");
        file.SetFiledText(1, 1, breakText);
        EXPECT_FALSE(CSVProcessor::WriteFile(path, &file, true));
        EXPECT_EQ(CSVProcessor::ReadFile(path)->GetFieldText(1, 0), "old");
    }
}

TEST_F(CsvFiles, AnExistingFileIsReplacedOnlyWhenAsked) {
    const CSVFile file = CSVProcessor::ReadText("A\nnew\n");
    const auto path = m_dir / "keep.csv";
    std::ofstream(path) << "A\nold\n";
    EXPECT_FALSE(CSVProcessor::WriteFile(path, &file, false));
    EXPECT_EQ(CSVProcessor::ReadFile(path)->GetFieldText(1, 0), "old");
    EXPECT_TRUE(CSVProcessor::WriteFile(path, &file, true));
    EXPECT_EQ(CSVProcessor::ReadFile(path)->GetFieldText(1, 0), "new");
}

TEST_F(CsvFiles, NothingToWriteIsRefused) {
    const CSVFile empty;
    EXPECT_FALSE(CSVProcessor::WriteFile(m_dir / "x.csv", nullptr, true));
    EXPECT_FALSE(CSVProcessor::WriteFile(m_dir / "x.csv", &empty, true));
    EXPECT_FALSE(std::filesystem::exists(m_dir / "x.csv"));
    const CSVFile one = CSVProcessor::ReadText("A\n");
    // The file has content here, so only the missing folder can make the write fail; the writer
    // does not create folders.
    EXPECT_FALSE(CSVProcessor::WriteFile(m_dir / "no" / "such" / "dir.csv", &one, true));
}

TEST_F(CsvFiles, TheBlockReaderKeepsEmptyLinesOfAFileButStopsAResourceAtOne) {
    const auto path = m_dir / "blocks.csv";
    std::ofstream(path) << "\" a \",b\n\nc\n";
    CSVBlockReader reader;
    // Opening a file keeps the empty middle line, which counts as a line with no blocks, so c
    // stays at index 2.
    ASSERT_TRUE(reader.OpenFile(path));
    ASSERT_EQ(reader.LineCount(), 3);
    EXPECT_EQ(reader.GetBlock(0, 0), "a");
    EXPECT_EQ(reader.BlockCount(1), 0);
    EXPECT_EQ(reader.GetBlock(2, 0), "c");
    EXPECT_EQ(reader.BlockCount(9), 0);
    EXPECT_EQ(reader.GetBlock(0, 9), "");

    rt::MemoryResources resources;
    resources.Add("Table/Blocks.csv", "x,y\n\nz\n");
    ASSERT_TRUE(reader.OpenResource(resources, "Table/Blocks"));
    // The same reader is opened again and now holds only the new content: x,y, up to the empty
    // line.
    EXPECT_EQ(reader.LineCount(), 1);
    ASSERT_TRUE(reader.OpenResourceUtf8(resources, "Table/Blocks"));
    // The same text opened through the UTF-8 call keeps its empty line, so all three lines are
    // there.
    EXPECT_EQ(reader.LineCount(), 3);
    EXPECT_FALSE(reader.OpenResource(resources, "Table/None"));
    EXPECT_FALSE(reader.OpenFile(m_dir / "none.csv"));
}

// Tabs count as content here, so a block with tabs at both ends stays as it is, spaces included,
// whereas ParseLine strips them. Enclosing quotes are removed before the spaces inside them are
// trimmed.
TEST(CsvBlockReaderClean, TrimsOnlyTheSpaceCharacter) {
    EXPECT_EQ(CSVBlockReader::CleanBlock("\t x \t"), "\t x \t");
    EXPECT_EQ(CSVBlockReader::CleanBlock("\"  x  \""), "x");
    EXPECT_EQ(CSVBlockReader::CleanBlock("a\"\"b"), "a\"b");
}

}  // namespace
