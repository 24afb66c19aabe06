// The test doubles other tests build on, and the factory that hands them out.
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "runtime/services/FakeDevice.h"
#include "runtime/services/FakeHttpClient.h"
#include "runtime/services/MemoryPreferences.h"
#include "runtime/services/MemoryResources.h"
#include "runtime/services/PictureCodec.h"
#include "runtime/services/SequenceRandom.h"
#include "runtime/services/ServiceFactory.h"
#include "runtime/services/SilentAudio.h"
#include "runtime/services/StdRandom.h"

namespace rt {
namespace {

// ---- preferences: integers read from text

struct IntCase {
    std::string stored;
    int want;
};
// GoogleTest finds this overload by argument-dependent lookup and uses it to show the case in
// failure messages.
void PrintTo(const IntCase& c, std::ostream* out) {
    *out << '"' << c.stored << "\" -> " << c.want;
}
class StoredInt : public testing::TestWithParam<IntCase> {};

// The default is -7 because no case stores that number, so getting it back can only mean the text
// was rejected. Leading blanks, trailing letters, fractions and values past the int range all
// count as rejected, with no partial result: "12abc" does not read as 12.
TEST_P(StoredInt, ReadsOnlyAWholeIntegerElseTheDefault) {
    MemoryPreferences prefs;
    prefs.SetString("k", GetParam().stored);
    EXPECT_EQ(prefs.GetInt("k", -7), GetParam().want);
}

INSTANTIATE_TEST_SUITE_P(Text, StoredInt,
                         testing::Values(IntCase{"1", 1}, IntCase{"-42", -42},
                                         IntCase{"2147483647", 2147483647},
                                         IntCase{"2147483648", -7},  // out of range
                                         IntCase{"", -7}, IntCase{"abc", -7}, IntCase{"12abc", -7},
                                         IntCase{" 1", -7}, IntCase{"1.5", -7}));

TEST(MemoryPreferences, MissingKeysReadAsDefaultsAndDeleteRemoves) {
    MemoryPreferences prefs;
    EXPECT_FALSE(prefs.HasKey("BGMSound_Option"));
    EXPECT_EQ(prefs.GetInt("BGMSound_Option", 1), 1);
    EXPECT_EQ(prefs.GetString("LastLoginGuestID"), "");
    prefs.SetInt("BGMSound_Option", 0);
    EXPECT_TRUE(prefs.HasKey("BGMSound_Option"));
    // SetInt stores the number as text, so the same key can be read back through GetString.
    EXPECT_EQ(prefs.GetString("BGMSound_Option"), "0");
    prefs.DeleteKey("BGMSound_Option");
    EXPECT_FALSE(prefs.HasKey("BGMSound_Option"));
    // The two writes are SetInt and DeleteKey. Reads, including those of missing keys, do not
    // count.
    EXPECT_EQ(prefs.WriteCount(), 2u);
}

// ---- HTTP double

TEST(FakeHttpClient, AnswersAfterTheScriptedNumberOfPolls) {
    FakeHttpClient http;
    // The last field is the number of polls to wait: after two calls to Poll the transfer is still
    // pending, and the third completes it.
    http.Script("http://lb/api/lb", {200, R"({"result":0})", "", 2});
    auto transfer = http.Get("http://lb/api/lb", {{"Content-Type", "application/json"}}, 5.0);
    EXPECT_FALSE(transfer->IsDone());
    http.Poll();
    http.Poll();
    EXPECT_FALSE(transfer->IsDone());
    http.Poll();
    ASSERT_TRUE(transfer->IsDone());
    EXPECT_TRUE(transfer->Response().Ok());
    EXPECT_EQ(transfer->Response().text, R"({"result":0})");
    // The body is available both as text and as bytes, with the same length.
    EXPECT_EQ(transfer->Response().bytes.size(), transfer->Response().text.size());
    ASSERT_EQ(http.Requests().size(), 1u);
    EXPECT_EQ(http.Requests()[0].headers, (HttpHeaders{{"Content-Type", "application/json"}}));
    EXPECT_DOUBLE_EQ(http.Requests()[0].timeoutSeconds, 5.0);
}

TEST(FakeHttpClient, TakesScriptedAnswersInOrderAndKeepsTheLast) {
    FakeHttpClient http;
    http.Script("u", {0, "", "Couldn't connect to server", 0});
    http.Script("u", {500, "oops", "", 0});
    http.Script("u", {200, "fine", "", 0});
    std::vector<std::shared_ptr<HttpTransfer>> transfers;
    // Four requests meet three scripted answers. Each Get takes the next one, and the fourth gets
    // the last answer again, so transfers[3] also reads "fine".
    for (int i = 0; i < 4; ++i) transfers.push_back(http.Get("u"));
    // With a delay of 0 one Poll finishes the pending transfers together.
    http.Poll();
    EXPECT_EQ(transfers[0]->Response().status, 0);
    EXPECT_EQ(transfers[0]->Response().error, "Couldn't connect to server");
    EXPECT_EQ(transfers[1]->Response().status, 500);
    // The script left the error text empty; the message is made from the status code.
    EXPECT_EQ(transfers[1]->Response().error, "HTTP error 500");
    EXPECT_FALSE(transfers[1]->Response().Ok());
    EXPECT_TRUE(transfers[2]->Response().Ok());
    EXPECT_EQ(transfers[3]->Response().text, "fine");
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(FakeHttpClient, UnscriptedUrlFailsWithItsNameAndAbortEndsATransfer) {
    FakeHttpClient http;
    auto unscripted = http.Get("http://nowhere/");
    http.Poll();
    // The URL appears in the error, so a test that forgot to script an address can see which one.
    EXPECT_NE(unscripted->Response().error.find("http://nowhere/"), std::string::npos);

    http.Script("slow", {200, "late", "", 100});
    auto slow = http.Get("slow");
    // Abort finishes the transfer at once, long before its 100 polls are up, and leaves a response
    // that is not Ok.
    slow->Abort();
    EXPECT_TRUE(slow->IsDone());
    EXPECT_FALSE(slow->Response().Ok());
    // A poll after the abort must not deliver the scripted "late" body or keep the transfer in the
    // pending count.
    http.Poll();
    EXPECT_EQ(slow->Response().text, "");
    EXPECT_EQ(http.PendingCount(), 0u);
}

TEST(FakeHttpClient, DeliversPicturesThroughTheSameDecoder) {
    // Two pixels side by side, red then blue, at three bytes each. PNG is lossless, so the decoded
    // bytes can be compared exactly.
    Picture picture{2, 1, {255, 0, 0, 0, 0, 255}};
    auto png = PictureCodec::EncodePng(picture);
    ASSERT_FALSE(png.empty());
    FakeHttpClient http;
    // Built from iterators because PNG data contains zero bytes, at which a C string would be cut
    // off.
    http.Script("pic", {200, std::string(png.begin(), png.end()), "", 0});
    auto transfer = http.Get("pic");
    EXPECT_EQ(transfer->DecodePicture().width, 0);  // nothing before it is done
    http.Poll();
    Picture decoded = transfer->DecodePicture();
    EXPECT_EQ(decoded.width, 2);
    EXPECT_EQ(decoded.height, 1);
    EXPECT_EQ(decoded.rgb, picture.rgb);
}

// ---- random

TEST(SequenceRandom, GivesTheDieSequenceInOrderThenRepeatsIt) {
    SequenceRandom random({6, 6, 3});
    std::vector<int> got;
    // The upper bound of the integer Range is excluded, so 1 to 7 is a six-sided die. Five draws
    // from three values wrap around after the 3.
    for (int i = 0; i < 5; ++i) got.push_back(random.Range(1, 7));
    EXPECT_EQ(got, (std::vector<int>{6, 6, 3, 6, 6}));
    EXPECT_EQ(random.IntCalls(), 5u);
}

TEST(SequenceRandom, MovesAValueOutsideTheRangeIntoItAndDefaultsWhenEmpty) {
    // Out-of-range values go to the nearest end: 9 becomes 6, the largest value below 7, and 0
    // becomes 1. With no sequence at all the integer draw gives the lower bound.
    SequenceRandom random({9, 0});
    EXPECT_EQ(random.Range(1, 7), 6);
    EXPECT_EQ(random.Range(1, 7), 1);
    SequenceRandom empty;
    EXPECT_EQ(empty.Range(1, 7), 1);
    EXPECT_FLOAT_EQ(empty.Value(), 0.f);
    SequenceRandom floats({}, {0.25f, 2.f});
    EXPECT_FLOAT_EQ(floats.Value(), 0.25f);
    // Value is limited to 1, so the scripted 2 comes back as 1.
    EXPECT_FLOAT_EQ(floats.Value(), 1.f);
    // The third draw wraps to 0.25 again. Range returns the scripted number itself, not a fraction
    // of the span, which would have been 2.5.
    EXPECT_FLOAT_EQ(floats.Range(0.f, 10.f), 0.25f);
}

TEST(StdRandom, SameSeedSameSequenceAndRangesHold) {
    StdRandom a(42), b(7);
    // b starts from another seed, so the sequences agree only if Seed restarts the generator
    // fully.
    b.Seed(42);
    int counts[6] = {};
    for (int i = 0; i < 6000; ++i) {
        int v = a.Range(1, 7);
        // Both generators must make the same calls in the same order, since each draw advances the
        // state; adding a draw on one side alone would break the comparisons that follow.
        ASSERT_EQ(v, b.Range(1, 7));
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 7);
        ++counts[v - 1];
        float f = a.Range(-2.f, 3.f);
        ASSERT_EQ(f, b.Range(-2.f, 3.f));
        ASSERT_GE(f, -2.f);
        // Unlike the integer form, the float range may include its upper bound.
        ASSERT_LE(f, 3.f);
        float u = a.Value();
        ASSERT_EQ(u, b.Value());
        ASSERT_GE(u, 0.f);
        ASSERT_LE(u, 1.f);
    }
    // 6000 draws over six faces average 1000 each with a standard deviation of about 29, so 800 is
    // a wide margin, and the fixed seed repeats the same counts.
    for (int c : counts) EXPECT_GT(c, 800);  // every face comes up about 1000 times
    // An empty or reversed range gives the lower argument position, here 5, instead of failing.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_EQ(a.Range(5, 2), 5);
    // The span is 4294967295, which does not fit in an int, so computing max minus min in int
    // would overflow.
    int wide = a.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    EXPECT_LT(wide, std::numeric_limits<int>::max());
}

// ---- resources double

TEST(MemoryResources, FindsByPathWithOrWithoutExtension) {
    MemoryResources resources;
    resources.Add("Table/Table_Define.csv", "a,b\n");
    EXPECT_EQ(resources.LoadText("Table/Table_Define"), "a,b\n");
    EXPECT_EQ(resources.LoadText("Table/Table_Define.csv"), "a,b\n");
    EXPECT_TRUE(resources.Exists("Table/Table_Define"));
    EXPECT_FALSE(resources.LoadText("Table/Table_Nope").has_value());
    // A path that starts by leaving the root is not found, even though the rest of it names a
    // stored entry.
    EXPECT_FALSE(resources.LoadText("../Table/Table_Define").has_value());
}

// ---- audio double

TEST(SilentAudio, AClipThatDoesNotLoopStopsAfterItsLength) {
    SilentAudio audio;
    auto clip = std::make_shared<AudioClip>(AudioClip{"hop", 1000, std::vector<std::int16_t>(500)});  // 0.5 s
    AudioSourceId once = audio.CreateSource();
    AudioSourceId looped = audio.CreateSource();
    audio.Play(once, clip, false, 0.8f);
    audio.Play(looped, clip, true, 2.f);
    // A volume above 1 is cut to 1.
    EXPECT_FLOAT_EQ(audio.Volume(looped), 1.f);
    // 29 ticks reach 0.483 s, short of the 0.5 s length. The next two reach 0.517 s, which leaves
    // room for rounding at the exact end.
    for (int i = 0; i < 29; ++i) audio.Tick(1.0 / 60);
    EXPECT_TRUE(audio.IsPlaying(once));
    audio.Tick(1.0 / 60);
    audio.Tick(1.0 / 60);
    EXPECT_FALSE(audio.IsPlaying(once));
    EXPECT_TRUE(audio.IsPlaying(looped));
    audio.Stop(looped);
    EXPECT_FALSE(audio.IsPlaying(looped));
    // An identifier that CreateSource did not hand out here reads as not playing.
    EXPECT_FALSE(audio.IsPlaying(999));
    // Counts the calls to Play; stopping or running out does not lower it.
    EXPECT_EQ(audio.PlayCount(), 2u);
}

TEST(SilentAudio, FollowsAGivenClock) {
    double now = 10;
    // The clock captures now by reference, so assigning to the variable moves the audio's time
    // without a Tick.
    SilentAudio audio([&] { return now; });
    auto clip = std::make_shared<AudioClip>(AudioClip{"dice", 100, std::vector<std::int16_t>(100)});  // 1 s
    AudioSourceId source = audio.CreateSource();
    audio.Play(source, clip, false, 1.f);
    now = 10.9;
    EXPECT_TRUE(audio.IsPlaying(source));
    // The clip started at 10 and lasts 1 s, so it has already ended at exactly 11.0.
    now = 11.0;
    EXPECT_FALSE(audio.IsPlaying(source));
}

// ---- device double and the factory

TEST(FakeDevice, RecordsOpenedAddressesAndRefusesOtherSchemes) {
    FakeDevice device;
    EXPECT_TRUE(device.OpenURL("https://example.org/store"));
    EXPECT_TRUE(device.OpenURL("mailto:support@example.org"));
    EXPECT_FALSE(device.OpenURL("file:///etc/passwd"));
    EXPECT_EQ(device.OpenedUrls().size(), 2u);
    // Refused addresses go to a list of their own, so a test can tell a refusal from a call that
    // was not made.
    EXPECT_EQ(device.RefusedUrls(), (std::vector<std::string>{"file:///etc/passwd"}));
    EXPECT_FALSE(device.QuitRequested());
    device.Quit();
    EXPECT_TRUE(device.QuitRequested());
}

TEST(MakeTestServices, HandsOutEveryServiceButTheRendererAndItsDoubles) {
    TestServiceDoubles doubles;
    Services services = MakeTestServices(&doubles);
    ASSERT_TRUE(services.preferences && services.securePreferences && services.http && services.resources &&
                services.random && services.device && services.audio);
    EXPECT_FALSE(services.renderer);
    EXPECT_NE(services.preferences.get(), services.securePreferences.get());
    // The doubles point at the very objects that services owns, so they give access to the
    // scripting methods and should be used only while services lives.
    EXPECT_EQ(doubles.http, services.http.get());
    doubles.random->SetInts({4});
    EXPECT_EQ(services.random->Range(1, 7), 4);
    services.securePreferences->SetString("LastLoginGuestID", "g");
    EXPECT_EQ(doubles.securePreferences->GetString("LastLoginGuestID"), "g");
    // The plain and the secure preferences are separate stores: a key set in one does not appear
    // in the other.
    EXPECT_FALSE(doubles.preferences->HasKey("LastLoginGuestID"));
}

}  // namespace
}  // namespace rt
