// Rules the server applies to where a request comes from and to the addresses users give it:
// counting by address (IPv6 by its /64), the descriptor shares, and picture addresses.
#include <gtest/gtest.h>

#include "protocol/C2SMessages.h"
#include "server/AddressLimits.h"
#include "server/ChannelListener.h"
#include "server/ChannelServer.h"
#include "server/Profile.h"
#include "server/SqliteAccountStore.h"

namespace {

struct KeyCase {
    const char* address;
    const char* key;
};
class AddressKeys : public testing::TestWithParam<KeyCase> {};
TEST_P(AddressKeys, CountIPv4AloneAndIPv6ByIts64) {
    EXPECT_EQ(server::AddressKey(GetParam().address), GetParam().key);
}
INSTANTIATE_TEST_SUITE_P(Addresses, AddressKeys,
                         testing::Values(KeyCase{"10.0.0.1", "10.0.0.1"},
                                         KeyCase{"::ffff:10.0.0.1", "10.0.0.1"},
                                         KeyCase{"2001:db8:1:2::1", "2001:db8:1:2::/64"},
                                         KeyCase{"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
                                         KeyCase{"2001:db8:1:3::1", "2001:db8:1:3::/64"},
                                         KeyCase{"::1", "0:0:0:0::/64"}, KeyCase{"peer-a", "peer-a"}));

class NullLink : public server::SessionLink {
public:
    void Write(std::span<const std::uint8_t>) override {}
    void Close() override {}
};

// One /64 used to fill every place by taking a fresh address for each connection.
TEST(AddressLimits, ConnectionsCountAnIPv6AddressByIts64) {
    server::ServerSettings s;
    s.ConnectionsPerAddress = 2;
    server::ChannelServer srv(s, server::SqliteAccountStore::Open(":memory:"), std::array<std::uint8_t, 32>{},
                              std::vector<server::SpinSlot>{});
    auto& core = srv.Core();
    NullLink link;
    std::vector<server::Session*> open;
    auto take = [&](const char* address) {
        server::Session* session = core.Open(address, link);
        if (session) open.push_back(session);
        return session != nullptr;
    };
    EXPECT_TRUE(take("2001:db8:1:2::1"));
    EXPECT_TRUE(take("2001:db8:1:2::2"));
    EXPECT_FALSE(take("2001:db8:1:2:abcd::9")) << "a third from one /64";
    EXPECT_TRUE(take("2001:db8:1:3::1")) << "the next /64 is another user";
    EXPECT_TRUE(take("10.0.0.1"));
    EXPECT_TRUE(take("10.0.0.1"));
    EXPECT_FALSE(take("10.0.0.1"));
    EXPECT_TRUE(take("10.0.0.2")) << "IPv4 counts by the whole address";
    core.Release(*open.front());
    EXPECT_TRUE(take("2001:db8:1:2::77")) << "a released place is free again";
    for (server::Session* session : std::vector<server::Session*>(open.begin() + 1, open.end()))
        core.Release(*session);
    EXPECT_EQ(core.SessionCount(), 0u);
}

TEST(AddressLimits, FailedLoginsCountAnIPv6AddressByIts64) {
    server::ServerSettings s;
    s.FailedLoginsPerAddress = 2;
    server::ChannelServer srv(s, server::SqliteAccountStore::Open(":memory:"), std::array<std::uint8_t, 32>{},
                              std::vector<server::SpinSlot>{});
    auto& core = srv.Core();
    core.CountFailedLogin("2001:db8::1");
    core.CountFailedLogin("2001:db8::2");
    EXPECT_TRUE(core.LoginBlocked("2001:db8::3"));
    EXPECT_FALSE(core.LoginBlocked("2001:db8:0:1::1"));
}

struct ShareCase {
    long long openFiles;
    int maxChannel;
    int maxHttp;
    bool http;
    server::DescriptorShares want;
};
class Descriptors : public testing::TestWithParam<ShareCase> {};
// HTTP connections have a share of their own, so that they never take the channel's.
TEST_P(Descriptors, AreSharedBetweenTheChannelAndHttp) {
    const auto& c = GetParam();
    const auto got = server::ShareDescriptors(c.openFiles, c.maxChannel, c.maxHttp, c.http);
    EXPECT_EQ(got.channel, c.want.channel);
    EXPECT_EQ(got.http, c.want.http);
    EXPECT_LE(got.channel + got.http + server::DescriptorReserve, std::max(c.openFiles, 66LL));
}
INSTANTIATE_TEST_SUITE_P(Limits, Descriptors,
                         testing::Values(ShareCase{1024, 20000, 256, true, {720, 240}},
                                         ShareCase{1048576, 20000, 256, true, {20000, 256}},
                                         ShareCase{1024, 20000, 256, false, {960, 0}},
                                         ShareCase{160, 20000, 256, true, {72, 24}},
                                         ShareCase{4096, 100, 50, true, {100, 50}}));

struct PicCase {
    std::string url;
    bool publicServer;   // taken by a server that refuses private hosts
    bool privateServer;  // taken by one that allows them (loopback only)
};
class PictureAddresses : public testing::TestWithParam<PicCase> {};
TEST_P(PictureAddresses, AreTakenOnlyWhenOthersCanFetchThemSafely) {
    EXPECT_EQ(server::ValidPicUrl(GetParam().url, false), GetParam().publicServer) << GetParam().url;
    EXPECT_EQ(server::ValidPicUrl(GetParam().url, true), GetParam().privateServer) << GetParam().url;
}
INSTANTIATE_TEST_SUITE_P(
    Urls, PictureAddresses,
    testing::Values(
        PicCase{"", true, true}, PicCase{"https://graph.example.com/1001/picture?type=large", true, true},
        PicCase{"http://cdn.example.com:8080/a.png", true, true},
        PicCase{"https://[2001:db8::5]/a.png", true, true},
        PicCase{"https://example.com/\xE2\x80\x8Fgnp.exe", false, false},  // right-to-left mark
        PicCase{"https://example.com/\xE2\x80\xAEgnp.exe", false, false},  // right-to-left override
        PicCase{"https://example.com/\xE2\x81\xA6x", false, false},        // isolate
        PicCase{"https://example.com/\xC2\x85x", false, false},            // C1 control
        PicCase{"https://example.com/\x07x", false, false},                // C0 control
        PicCase{"https://example.com/a b", false, false},
        PicCase{"https://example.com/\"onerror=\"x", false, false},
        PicCase{"https://example.com/'x'", false, false},
        PicCase{"https://example.com/<script>", false, false}, PicCase{"javascript:alert(1)", false, false},
        PicCase{"file:///etc/passwd", false, false}, PicCase{"ftp://example.com/a.png", false, false},
        PicCase{"https://bank.example@evil.example/a.png", false, false},
        PicCase{"https://2130706433/a.png", false, false},  // 127.0.0.1 in another form
        PicCase{"https://0x7f.1/a.png", false, false}, PicCase{"https:///a.png", false, false},
        PicCase{"https://example.com:99999/a.png", false, false},
        PicCase{"http://127.0.0.1:7180/graph/1/picture", false, true},
        PicCase{"http://localhost/a.png", false, true}, PicCase{"http://printer.local/a.png", false, true},
        PicCase{"http://10.1.2.3/a.png", false, true}, PicCase{"http://172.20.0.1/a.png", false, true},
        PicCase{"http://192.168.1.1/a.png", false, true},
        PicCase{"http://169.254.169.254/latest", false, true},
        PicCase{"http://100.64.0.1/a.png", false, true}, PicCase{"http://[::1]/a.png", false, true},
        PicCase{"http://[fe80::1]/a.png", false, true}, PicCase{"http://[fd00::1]/a.png", false, true},
        PicCase{"http://[::ffff:192.168.0.1]/a.png", false, true},
        PicCase{"https://" + std::string(600, 'a') + ".com/", false, false}));

}  // namespace
