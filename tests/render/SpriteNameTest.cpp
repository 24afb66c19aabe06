/*
 * Checks how a sprite name, bare or with a folder in front, is parsed into a SpriteRef. One table
 * drives the main test, each row giving the whole expected result, and two smaller tests cover
 * board colour sets and names built from numbers. An unknown or out-of-range name is not an error:
 * it parses to the Plain family.
 */
#include "render/SpriteName.h"

#include <gtest/gtest.h>

#include "render/SpriteArt.h"

namespace {

using rt::render::SpriteName;
using rt::render::SpriteRef;
using F = SpriteRef::Family;

// Fields left off a row keep their defaults and are compared too. Marker_07 must therefore come
// back as Plain with number 0, not with a 7 left in it.
struct NameCase {
    const char* name;
    F family;
    int number = 0;
    const char* code = "";
    const char* shape = "";
};

class Names : public testing::TestWithParam<NameCase> {};

TEST_P(Names, ResolveToTheirFamily) {
    // The cases are only numbered in the test's name, so each check prints the sprite name to tell
    // which row failed.
    const NameCase c = GetParam();
    const SpriteRef ref = SpriteName::Parse(c.name);
    EXPECT_EQ(ref.family, c.family) << c.name;
    EXPECT_EQ(ref.number, c.number) << c.name;
    EXPECT_EQ(ref.code, c.code) << c.name;
    EXPECT_EQ(ref.shape, c.shape) << c.name;
}

// No name generator is given, because slashes and the empty name are not allowed in test names.
// The rows also show that a file in the Flags folder needs no prefix and has its code put in
// capitals, and that ui_ names map to a shape while bar_fg keeps its own name.
INSTANTIATE_TEST_SUITE_P(
    Families, Names,
    testing::Values(
        NameCase{"Marker_01", F::Token, 1}, NameCase{"Marker_06", F::Token, 6},
        NameCase{"MarkerBG_03", F::TokenBackground, 3}, NameCase{"dice_01", F::Dice, 1},
        NameCase{"dice_06", F::Dice, 6}, NameCase{"RankBG_01", F::RankBadge, 1},
        NameCase{"Texture/UI_Texture/RankBG_02", F::RankBadge, 2},
        NameCase{"RankBG_04", F::RankBadge, 3},  // every rank past three wears the third badge
        NameCase{"Flag_KR", F::Flag, 0, "KR"}, NameCase{"Texture/Flags/Flag_US", F::Flag, 0, "US"},
        NameCase{"Texture/Flags/br", F::Flag, 0, "BR"}, NameCase{"Flag_UN", F::Flag, 0, "UN"},
        NameCase{"ProfilePic_07", F::Avatar, 7}, NameCase{"Texture/ProfilePic/ProfilePic_12", F::Avatar, 12},
        NameCase{"Board_4", F::Board, 4}, NameCase{"Board_6", F::Board, 6},
        NameCase{"Cell_Star", F::Cell, 0, "", "Star"}, NameCase{"Button", F::Shape, 0, "", "Button"},
        NameCase{"Coin", F::Shape, 0, "", "Coin"}, NameCase{"HomePanel", F::Shape, 0, "", "HomePanel"},
        NameCase{"ui_button", F::Shape, 0, "", "Button"},
        NameCase{"ui_titlebar", F::Shape, 0, "", "TitleBar"},
        NameCase{"ui_spinner", F::Shape, 0, "", "Spinner"}, NameCase{"bar_fg", F::Shape, 0, "", "bar_fg"},
        // Out of range or unknown: the plain rounded rectangle.
        NameCase{"Marker_07", F::Plain}, NameCase{"Marker_00", F::Plain}, NameCase{"dice_x", F::Plain},
        NameCase{"Board_3", F::Plain}, NameCase{"Cell_Lava", F::Plain}, NameCase{"", F::Plain},
        NameCase{"SomethingNew", F::Plain}));

TEST(SpriteName, BoardNamesCarryTheirFirstColourSet) {
    const SpriteRef ref = SpriteName::Parse("Board_5_2");
    EXPECT_EQ(ref.family, F::Board);
    EXPECT_EQ(ref.number, 5);
    EXPECT_EQ(ref.colourSet, 2);
    // A colour set out of range makes the whole name Plain; it does not fall back to board 5 with
    // another set.
    EXPECT_EQ(SpriteName::Parse("Board_5_9").family, F::Plain);
}

TEST(SpriteName, NamesTheGameBuildsFromItsFormatsAllResolve) {
    // The table holds only some of these numbers; the loop covers the whole range from 1 to 6.
    for (int i = 1; i <= 6; ++i) {
        EXPECT_EQ(SpriteName::Parse("Marker_0" + std::to_string(i)).family, F::Token);
        EXPECT_EQ(SpriteName::Parse("MarkerBG_0" + std::to_string(i)).family, F::TokenBackground);
        EXPECT_EQ(SpriteName::Parse("dice_0" + std::to_string(i)).family, F::Dice);
    }
    for (int rank = 1; rank <= 3; ++rank)
        EXPECT_EQ(SpriteName::Parse("Texture/UI_Texture/RankBG_0" + std::to_string(rank)).family,
                  F::RankBadge);
}

}  // namespace
