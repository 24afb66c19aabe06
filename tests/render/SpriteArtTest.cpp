#include "render/SpriteArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace rt::render;
using rt::Color;

// Each comparison adds 0 or 1. An alpha of 128 or less does not count, so faint edge pixels cannot
// make a sprite look solid.
int OpaquePixels(const Canvas& c) {
    int n = 0;
    for (std::uint32_t p : c.Pixels()) n += (p >> 24) > 128;
    return n;
}

Art PaintName(const std::string& name, int w = 96, int h = 96, const Palette& palette = Palette::Default()) {
    return SpriteArt::Paint(SpriteName::Parse(name), w, h, 1.f, palette);
}

class EveryFamily : public testing::TestWithParam<std::string> {};

TEST_P(EveryFamily, DrawsSomethingSolidInsideItsRect) {
    const Art art = PaintName(GetParam());
    EXPECT_EQ(art.canvas.Width(), 96);
    EXPECT_EQ(art.canvas.Height(), 96);
    // Integer arithmetic: 9216 / 8 = 1152, so a sprite must cover more than an eighth of its
    // canvas.
    EXPECT_GT(OpaquePixels(art.canvas), 96 * 96 / 8) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Names, EveryFamily,
                         testing::Values("Marker_01", "MarkerBG_02", "dice_03", "RankBG_01", "Flag_KR",
                                         "ProfilePic_04", "Board_4", "Board_5", "Board_6", "Cell_Normal",
                                         "Cell_Goal", "Panel", "Button", "Circle", "Star", "Arrow", "Coin",
                                         "Crystal", "Spin", "Trophy", "Gift", "Video", "Music", "Sound",
                                         "Buddies", "Close", "Check", "Gear", "HomePanel", "ui_titlebar",
                                         "ui_spinner", "bar_bg", "Unknown_Name"),
                         [](const auto& info) { return info.param; });

// Each switch and button shows its own picture, not another's.
TEST(SpriteArt, TheIconsAreDrawingsOfTheirOwn) {
    const char* names[] = {"Gift", "Video", "Music", "Sound", "Buddies", "Coin", "Gear"};
    std::vector<std::vector<std::uint32_t>> drawn;
    for (const char* name : names)
        drawn.push_back(PaintName(name, 64, 64, Palette::Default()).canvas.Pixels());
    for (std::size_t a = 0; a < drawn.size(); ++a)
        for (std::size_t b = a + 1; b < drawn.size(); ++b)
            EXPECT_NE(drawn[a], drawn[b]) << names[a] << " " << names[b];
}

TEST(SpriteArt, TokensOfOneColourStillDifferByTheirMark) {
    Palette same = Palette::Default();
    // With seat 0's colours on every seat, a difference between two tokens can only come from what
    // is drawn on them.
    for (int i = 0; i < Palette::SeatCount; ++i) same.SetSeat(i, same.Seat(0));
    std::vector<std::vector<std::uint32_t>> tokens;
    for (int i = 1; i <= 6; ++i)
        tokens.push_back(PaintName("Marker_0" + std::to_string(i), 64, 64, same).canvas.Pixels());
    // Compares each pair once, 15 pairs for six tokens. The indices start at 0, hence the + 1 in
    // the message.
    for (std::size_t a = 0; a < tokens.size(); ++a)
        for (std::size_t b = a + 1; b < tokens.size(); ++b)
            EXPECT_NE(tokens[a], tokens[b]) << a + 1 << " and " << b + 1;
}

TEST(SpriteArt, TokensTakeTheirSeatColourFromThePalette) {
    Palette palette = Palette::Default();
    const Color before = PaintName("Marker_02", 64, 64, palette).canvas.At(20, 32);
    EXPECT_GT(before.r, before.b);  // red by default
    // Token numbers start at 1 and seats at 0, so Marker_02 takes its colour from seat 1.
    palette.SetSeat(1, {Hex(0x00FF00), Hex(0x88FF88), Hex(0x008800)});
    const Color after = PaintName("Marker_02", 64, 64, palette).canvas.At(20, 32);
    EXPECT_GT(after.g, after.r);
}

TEST(SpriteArt, DiceFacesShowTheirPips) {
    std::vector<int> dark;
    for (int v = 1; v <= 6; ++v) {
        const Art art = PaintName("dice_0" + std::to_string(v));
        int n = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                const Color c = art.canvas.At(x, y);
                // A dark pixel is nearly opaque and its three channels add up to less than 1.2 of
                // 3, an average below 0.4.
                n += c.a > 0.9f && c.r + c.g + c.b < 1.2f;
            }
        dark.push_back(n);
    }
    // Index v holds face v + 1, so the first round compares face 3 with face 2. Face 1 is left out
    // of the ordering.
    for (int v = 2; v < 6; ++v) EXPECT_GT(dark[std::size_t(v)], dark[std::size_t(v - 1)]) << "face " << v + 1;
}

TEST(SpriteArt, FlagsDifferByCodeAndCarryTheirCode) {
    const std::vector<std::string> codes{"KR", "US", "BR", "FR", "DE", "JP", "GB", "IN"};
    std::vector<std::vector<std::uint32_t>> flags;
    for (const auto& code : codes) {
        const Art art = PaintName("Flag_" + code, 90, 60);
        // The code comes back as text with a box to put it in, beside the canvas.
        EXPECT_EQ(art.label, code);
        EXPECT_GT(art.labelBox.x1, art.labelBox.x0);
        flags.push_back(art.canvas.Pixels());
    }
    for (std::size_t a = 0; a < flags.size(); ++a)
        for (std::size_t b = a + 1; b < flags.size(); ++b)
            EXPECT_NE(flags[a], flags[b]) << codes[a] << " " << codes[b];
    // The same code always makes the same flag.
    EXPECT_EQ(PaintName("Flag_KR", 90, 60).canvas.Pixels(), flags[0]);
}

TEST(SpriteArt, BuiltInPicturesDifferByNumber) {
    EXPECT_NE(PaintName("ProfilePic_01").canvas.Pixels(), PaintName("ProfilePic_02").canvas.Pixels());
    // The folder in front of the name makes no difference to the picture.
    EXPECT_EQ(PaintName("ProfilePic_03").canvas.Pixels(),
              PaintName("Texture/ProfilePic/ProfilePic_03").canvas.Pixels());
}

TEST(SpriteArt, ScreenShapesAreWhiteForTintingAndPanelsCastAShadow) {
    const Art panel = PaintName("Panel", 200, 100);
    const Color centre = panel.canvas.At(100, 50);
    EXPECT_FLOAT_EQ(centre.r, 1.f);
    EXPECT_FLOAT_EQ(centre.b, 1.f);
    // A radius of zero still counts as a shadow here; a negative one means none.
    EXPECT_GE(panel.shadowRadius, 0.f);
    EXPECT_LT(PaintName("Circle").shadowRadius, 0.f);
    // An unknown name is a plain rounded rectangle: solid inside, corners cut.
    const Art plain = PaintName("NoSuchPicture", 100, 100);
    EXPECT_FLOAT_EQ(plain.canvas.At(50, 50).a, 1.f);
    EXPECT_LT(plain.canvas.At(0, 0).a, 0.5f);
}

TEST(SpriteArt, TheBoardHasEveryAreasColourOnItsCard) {
    const Palette palette = Palette::Default();
    const Art board = PaintName("Board_4", 360, 360, palette);
    // The cream card shows at the edge and each seat colour appears somewhere.
    const Color edge = board.canvas.At(180, 4);
    // The point is the middle of the top side, four pixels in. The tolerance of 0.02 is about 5
    // steps of 255.
    EXPECT_NEAR(edge.r, palette.boardCard.r, 0.02f);
    for (int seat = 0; seat < 4; ++seat) {
        const Color want = palette.Seat(seat).main;
        // The search reads every second pixel both ways, which still touches each 2 by 2 block,
        // and stops at the first match.
        bool found = false;
        for (int y = 0; y < 360 && !found; y += 2)
            for (int x = 0; x < 360 && !found; x += 2) {
                const Color c = board.canvas.At(x, y);
                found = std::abs(c.r - want.r) < 0.03f && std::abs(c.g - want.g) < 0.03f &&
                        std::abs(c.b - want.b) < 0.03f;
            }
        EXPECT_TRUE(found) << "seat " << seat;
    }
}

TEST(SelectRing, IsNoSeatColourAndShowsLightAndDarkOnEverySeatColour) {
    const Palette palette = Palette::Default();
    const Art art = PaintName("SelectRing", 128, 128, palette);
    int light = 0, dark = 0;
    for (std::uint32_t p : art.canvas.Pixels()) {
        if ((p >> 24) < 220) continue;  // edges blend with whatever lies beneath
        const float r = float((p >> 16) & 0xFF) / 255.f, g = float((p >> 8) & 0xFF) / 255.f,
                    b = float(p & 0xFF) / 255.f;
        // The two counts cannot overlap: a light pixel adds up to more than 2.7, a dark one to
        // less than 0.8. Pixels in between count as neither but still go through the seat check.
        light += r > 0.9f && g > 0.9f && b > 0.9f;
        dark += r + g + b < 0.8f;
        for (int set = 0; set < Palette::SeatCount; ++set) {
            const Color seat = palette.Seat(set).main;
            const float d =
                (r - seat.r) * (r - seat.r) + (g - seat.g) * (g - seat.g) + (b - seat.b) * (b - seat.b);
            // Both sides are squared, which saves the root: the limit is 0.09. The assertion ends
            // the test at the first pixel too close to a seat colour, so a wrong ring does not
            // print thousands of failures.
            ASSERT_GT(d, 0.3f * 0.3f) << "seat colour " << set;
        }
    }
    // White reads on the dark seat colours, navy on the light ones and on the cream card.
    EXPECT_GT(light, 200);
    EXPECT_GT(dark, 200);
}

}  // namespace
