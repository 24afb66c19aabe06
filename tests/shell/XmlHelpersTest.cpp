#include "shell/XmlHelpers.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "shell/SerializableDictionary.h"
#include "shell/SerializableItemList.h"
#include "shell/SerializableList.h"

namespace {

// The enumerator names are the text used in the XML and are matched by exact case: "Inspection" is
// read, "running" is refused.
enum class Mode { Running, Inspection, Update };

// Holds one field or more of each scalar kind: text, 32-bit and 8-bit integers, float, bool and
// enum. The initial values matter, because a field with no element in the XML keeps what it had.
struct Status {
    std::string CdnUrl;
    std::string ChannelServer;
    std::int32_t PacketVersion = 0;
    std::int32_t GameVersion = 0;
    std::uint8_t Flags = 0;
    float Scale = 1;
    bool Open = false;
    Mode ServiceMode = Mode::Running;
};

// Nested on purpose, so that the element name has to be Point, without the enclosing type.
struct Outer {
    struct Point {
        int x = 0, y = 0;
        bool operator==(const Point&) const = default;
    };
};

// Combines a plain field, a nested record and a collection, to check that each is read and written
// inside another record.
struct Holder {
    std::string Name;
    Outer::Point Where;
    SerializableList<std::string> Tags;
};

}  // namespace

// These stand at global scope, between the two blocks of the unnamed namespace, whose types can
// still be named here. The lists supply the element names, so a renamed or added field has to be
// changed here too.
DORVANI_ENUM_NAMES(Mode, Running, Inspection, Update)
DORVANI_XML_RECORD(Status, CdnUrl, ChannelServer, PacketVersion, GameVersion, Flags, Scale, Open, ServiceMode)
DORVANI_XML_RECORD(Outer::Point, x, y)
DORVANI_XML_RECORD(Holder, Name, Where, Tags)

namespace {

TEST(XmlHelpersDeserialize, ReadsChildElementsByNameInAnyOrder) {
    Status status;
    std::string error;
    // The elements are in a different order from the fields, 12 has blanks around it that must be
    // trimmed, and Unknown must be skipped without an error. 255 is the highest value Flags can
    // hold.
    ASSERT_TRUE(XmlHelpers::DeserializeObject(R"(<?xml version="1.0" encoding="utf-8"?>
        <Status>
          <GameVersion> 12 </GameVersion>
          <Unknown>ignored</Unknown>
          <ChannelServer>127.0.0.1:7000</ChannelServer>
          <PacketVersion>-3</PacketVersion>
          <Flags>255</Flags><Scale>0.5</Scale><Open>true</Open>
          <ServiceMode>Inspection</ServiceMode>
        </Status>)",
                                              status, &error))
        << error;
    EXPECT_EQ(status.ChannelServer, "127.0.0.1:7000");
    EXPECT_EQ(status.GameVersion, 12);
    EXPECT_EQ(status.PacketVersion, -3);
    EXPECT_EQ(status.Flags, 255);
    EXPECT_FLOAT_EQ(status.Scale, 0.5f);
    EXPECT_TRUE(status.Open);
    EXPECT_EQ(status.ServiceMode, Mode::Inspection);
    EXPECT_EQ(status.CdnUrl, "");  // missing: left as it was
}

struct BadXmlCase {
    std::string label;
    std::string xml;
    friend void PrintTo(const BadXmlCase& c, std::ostream* os) { *os << c.label; }
};

class XmlUnreadable : public testing::TestWithParam<BadXmlCase> {};

TEST_P(XmlUnreadable, IsAnErrorAndLeavesTheRecordAsItWas) {
    Status status;
    // Values that differ from the defaults, so that a reset record would be noticed as well as a
    // half-filled one.
    status.GameVersion = 77;
    status.CdnUrl = "kept";
    std::string error;
    EXPECT_FALSE(XmlHelpers::DeserializeObject(GetParam().xml, status, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(status.GameVersion, 77);
    EXPECT_EQ(status.CdnUrl, "kept");
}

// The not_a_number row has a valid CdnUrl before the bad GameVersion, and CdnUrl must still be
// "kept": fields read before the error may not reach the record. The numeric limits are missed by
// one: 256 for an 8-bit field, 2147483648 for a signed 32-bit one. "12a" is refused as a whole,
// not read as 12.
INSTANTIATE_TEST_SUITE_P(
    Errors, XmlUnreadable,
    testing::Values(BadXmlCase{"empty", ""}, BadXmlCase{"not_xml", "hello"},
                    BadXmlCase{"unclosed", "<Status><GameVersion>1</GameVersion>"},
                    BadXmlCase{"wrong_root", "<Other><GameVersion>1</GameVersion></Other>"},
                    BadXmlCase{"not_a_number",
                               "<Status><CdnUrl>x</CdnUrl><GameVersion>12a</GameVersion></Status>"},
                    BadXmlCase{"out_of_range", "<Status><Flags>256</Flags></Status>"},
                    BadXmlCase{"negative_unsigned", "<Status><Flags>-1</Flags></Status>"},
                    BadXmlCase{"overflow", "<Status><GameVersion>2147483648</GameVersion></Status>"},
                    BadXmlCase{"bad_bool", "<Status><Open>yes</Open></Status>"},
                    BadXmlCase{"bad_float", "<Status><Scale>inf</Scale></Status>"},
                    BadXmlCase{"unknown_enum_name", "<Status><ServiceMode>running</ServiceMode></Status>"}));

TEST(XmlHelpersDeserialize, DeclaredEntitiesAreNeverExpanded) {
    Status status;
    // The entity declared in the DOCTYPE stays in the text as the literal &e; and nothing is
    // loaded for it, while the predefined &amp; still becomes &. The declaration itself doesn't
    // make the read fail.
    ASSERT_TRUE(XmlHelpers::DeserializeObject(
        "<!DOCTYPE a [<!ENTITY e SYSTEM \"file:///etc/passwd\">]><Status><CdnUrl>&e;&amp;</CdnUrl></Status>",
        status));
    EXPECT_EQ(status.CdnUrl, "&e;&");
}

TEST(XmlHelpersSerialize, WritesTheRecordAndReadsItBack) {
    Status status;
    // The angle brackets and the ampersand would break the markup if written as they are, so the
    // round trip shows that they are escaped and restored.
    status.CdnUrl = "https://cdn.example/<a&b>";
    status.PacketVersion = 5;
    // Must be written in its short form, 0.1, and not with the digits of the nearest float,
    // 0.100000001.
    status.Scale = 0.1f;
    status.Open = true;
    status.ServiceMode = Mode::Update;
    const std::string xml = XmlHelpers::SerializeToString(status);
    EXPECT_NE(xml.find("<Status>"), std::string::npos);
    EXPECT_NE(xml.find("<Scale>0.1</Scale>"), std::string::npos);
    EXPECT_NE(xml.find("<ServiceMode>Update</ServiceMode>"), std::string::npos);
    Status back;
    ASSERT_TRUE(XmlHelpers::DeserializeObject(xml, back));
    EXPECT_EQ(back.CdnUrl, status.CdnUrl);
    EXPECT_EQ(back.PacketVersion, 5);
    EXPECT_FLOAT_EQ(back.Scale, 0.1f);
    EXPECT_EQ(back.ServiceMode, Mode::Update);
}

TEST(XmlHelpersSerialize, NestedTypesUseTheirLastNameAndCollectionsNest) {
    Holder holder;
    holder.Name = "h";
    holder.Where = {3, -4};
    holder.Tags = {"a", "b"};
    const std::string xml = XmlHelpers::SerializeToString(holder);
    EXPECT_NE(xml.find("<Where>"), std::string::npos);
    EXPECT_NE(xml.find("<item>"), std::string::npos);
    Holder back;
    ASSERT_TRUE(XmlHelpers::DeserializeObject(xml, back));
    EXPECT_EQ(back.Where, (Outer::Point{3, -4}));
    EXPECT_EQ(back.Tags, (std::vector<std::string>{"a", "b"}));

    Outer::Point point;
    // The root is matched against the last part of the type's name, and y is simply absent, which
    // is allowed.
    ASSERT_TRUE(XmlHelpers::DeserializeObject("<Point><x>1</x></Point>", point));
    EXPECT_EQ(point.x, 1);
}

TEST(XmlHelpersSerialize, SerializeObjectWritesAUtf8File) {
    const auto path = std::filesystem::temp_directory_path() / "dorvani_xml_status.xml";
    Status status;
    status.ChannelServer = "\xED\x95\x9C";
    ASSERT_TRUE(XmlHelpers::SerializeObject(path, status));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();  // Windows removes no open file
    std::filesystem::remove(path);
    Status back;
    ASSERT_TRUE(XmlHelpers::DeserializeObject(text, back));
    EXPECT_EQ(back.ChannelServer, "\xED\x95\x9C");
    EXPECT_FALSE(XmlHelpers::SerializeObject("/nonexistent/dir/x.xml", status));
}

TEST(SerializableListXml, WritesItemsAndReadsThemBack) {
    SerializableList<Outer::Point> list{{1, 2}, {3, 4}};
    const std::string xml = XmlHelpers::SerializeToString(list);
    EXPECT_NE(xml.find("<SerializableList>"), std::string::npos);
    EXPECT_NE(xml.find("<item>"), std::string::npos);
    SerializableList<Outer::Point> back;
    ASSERT_TRUE(XmlHelpers::DeserializeObject(xml, back));
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1], (Outer::Point{3, 4}));

    // Starts with an element, so that ending up empty proves that reading replaces the old
    // contents instead of adding to them.
    SerializableList<int> empty{9};
    ASSERT_TRUE(XmlHelpers::DeserializeObject("<SerializableList/>", empty));
    EXPECT_TRUE(empty.empty());
    std::string error;
    // Each element needs its item wrapper, and inside it the name must fit the element type: a
    // bare int is refused, and so is a long in a list of int.
    EXPECT_FALSE(
        XmlHelpers::DeserializeObject("<SerializableList><int>1</int></SerializableList>", empty, &error));
    EXPECT_FALSE(XmlHelpers::DeserializeObject(
        "<SerializableList><item><long>1</long></item></SerializableList>", empty));
}

// The counterpart of SerializableList: elements stand directly under the root, yet their name is
// still checked, so x is refused for int.
TEST(SerializableItemListXml, ReadsElementsWithoutTheItemWrapper) {
    SerializableItemList<int> list;
    ASSERT_TRUE(XmlHelpers::DeserializeObject(
        "<SerializableItemList><int>1</int><int>2</int></SerializableItemList>", list));
    EXPECT_EQ(list, (std::vector<int>{1, 2}));
    list = {5, 6};
    SerializableItemList<int> back;
    ASSERT_TRUE(XmlHelpers::DeserializeObject(XmlHelpers::SerializeToString(list), back));
    EXPECT_EQ(back, (std::vector<int>{5, 6}));
    EXPECT_FALSE(
        XmlHelpers::DeserializeObject("<SerializableItemList><x>1</x></SerializableItemList>", back));
}

TEST(SerializableDictionaryXml, RoundTripsPairsAndRefusesARepeatedKey) {
    SerializableDictionary<std::string, Outer::Point> map{{"a", {1, 1}}, {"b", {2, 2}}};
    const std::string xml = XmlHelpers::SerializeToString(map);
    EXPECT_NE(xml.find("<key>"), std::string::npos);
    SerializableDictionary<std::string, Outer::Point> back;
    ASSERT_TRUE(XmlHelpers::DeserializeObject(xml, back));
    EXPECT_EQ(back, map);

    // Both items carry key 1 with different values. The read must fail and name the repetition,
    // rather than let the first or the last one win.
    const std::string twice =
        "<SerializableDictionary>"
        "<item><key><int>1</int></key><value><string>x</string></value></item>"
        "<item><key><int>1</int></key><value><string>y</string></value></item>"
        "</SerializableDictionary>";
    // The entry under 7 isn't in the XML, so finding it after the failed read shows that the old
    // map survived.
    SerializableDictionary<int, std::string> ints{{7, "kept"}};
    std::string error;
    EXPECT_FALSE(XmlHelpers::DeserializeObject(twice, ints, &error));
    EXPECT_NE(error.find("twice"), std::string::npos);
    EXPECT_EQ(ints.at(7), "kept");
    // An item with a key but no value is refused as well. The map still holds 7 after it, which is
    // what makes the empty result of the last read meaningful.
    EXPECT_FALSE(XmlHelpers::DeserializeObject(
        "<SerializableDictionary><item><key><int>1</int></key></item></SerializableDictionary>", ints));
    ASSERT_TRUE(XmlHelpers::DeserializeObject("<SerializableDictionary></SerializableDictionary>", ints));
    EXPECT_TRUE(ints.empty());
}

}  // namespace
