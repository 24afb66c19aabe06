/*
 * Checks conversion between enumerators and their names, using the name lists that
 * DORVANI_ENUM_NAMES registers. The enumerations cover consecutive values, scattered values and a
 * nested type, and the tests look names up in both directions.
 */
#include "shell/EnumUtil.h"

#include <gtest/gtest.h>

namespace {

enum class SCENE_KIND { Scene_Login, Scene_Lobby, Scene_Stage_4player, __MAX__ };
enum class Sparse : int { First = 1, Tenth = 10, Negative = -3 };

struct Holder {
    enum class State { Wait, Idle };
};

}  // namespace

// The anonymous namespace is closed first so that the macro is used at global scope; the
// enumerations stay visible there.
DORVANI_ENUM_NAMES(SCENE_KIND, Scene_Login, Scene_Lobby, Scene_Stage_4player, __MAX__)
DORVANI_ENUM_NAMES(Sparse, First, Tenth, Negative)
DORVANI_ENUM_NAMES(Holder::State, Wait, Idle)

namespace {

TEST(EnumUtilParse, FindsExactNamesOnly) {
    EXPECT_EQ(EnumUtil::Parse<SCENE_KIND>("Scene_Lobby"), SCENE_KIND::Scene_Lobby);
    EXPECT_EQ(EnumUtil::Parse<SCENE_KIND>("__MAX__"), SCENE_KIND::__MAX__);
    EXPECT_EQ(EnumUtil::Parse<SCENE_KIND>("scene_lobby"), std::nullopt);
    EXPECT_EQ(EnumUtil::Parse<SCENE_KIND>("Scene_Lobby "), std::nullopt);
    EXPECT_EQ(EnumUtil::Parse<SCENE_KIND>(""), std::nullopt);
    EXPECT_EQ(EnumUtil::Parse<Holder::State>("Idle"), Holder::State::Idle);
}

TEST(EnumUtilParse, KeepsTheValuesOfSparseEnumerations) {
    EXPECT_EQ(EnumUtil::Parse<Sparse>("Tenth"), Sparse::Tenth);
    EXPECT_EQ(EnumUtil::Parse<Sparse>("Negative"), Sparse::Negative);
    EXPECT_EQ(EnumUtil::Name(Sparse::Negative), "Negative");
    // The cast is legal because the underlying type is int, but 2 matches no listed enumerator, so
    // the name is empty.
    EXPECT_EQ(EnumUtil::Name(static_cast<Sparse>(2)), "");
    // Counts the listed names, not the span from -3 to 10.
    EXPECT_EQ(EnumUtil::Count<Sparse>(), 3u);
}

TEST(EnumUtilParseOrThrow, RaisesForAnUnknownName) {
    EXPECT_EQ(EnumUtil::ParseOrThrow<SCENE_KIND>("Scene_Login"), SCENE_KIND::Scene_Login);
    EXPECT_THROW(EnumUtil::ParseOrThrow<SCENE_KIND>("Scene_Nowhere"), std::invalid_argument);
}

}  // namespace
