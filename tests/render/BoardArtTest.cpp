// The board's areas are painted in the colours of the seats that own them.
#include "render/BoardArt.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/BoardTopology.h"

namespace {

using namespace rt::render;

struct ColourCase {
    int areas;
    int firstColour;
};

class AreaColours : public testing::TestWithParam<ColourCase> {};

// Seats take the user's colour, then each next one the next colour, wrapping at the area count;
// the home column of every area must show exactly that sequence.
TEST_P(AreaColours, FollowTheSeatsFromTheFirstColour) {
    const ColourCase c = GetParam();
    const Palette palette = Palette::Default();
    constexpr int Size = 360;
    Canvas canvas(Size, Size);
    BoardArt::Board(canvas, c.areas, c.firstColour, palette);

    const BoardTopology board(c.areas);
    const float k = float(Size) / BoardTopology::BoardSize;
    int seatColour = c.firstColour;
    for (int area = 1; area <= c.areas; ++area) {
        const BoardCell& home = board.Cell(board.Find(area, BoardTopology::ColorCellStartIndex));
        const rt::Color got = canvas.At(int((home.x + BoardTopology::BoardSize * 0.5f) * k),
                                        int((home.y + BoardTopology::BoardSize * 0.5f) * k));
        const rt::Color want = palette.Seat(seatColour).main;
        EXPECT_NEAR(got.r, want.r, 0.03f) << "area " << area;
        EXPECT_NEAR(got.g, want.g, 0.03f) << "area " << area;
        EXPECT_NEAR(got.b, want.b, 0.03f) << "area " << area;
        seatColour = (seatColour + 1) % c.areas;
    }
}

std::vector<ColourCase> EveryFirstColour() {
    std::vector<ColourCase> cases;
    for (int areas = 4; areas <= 6; ++areas)
        for (int first = 0; first < areas; ++first) cases.push_back({areas, first});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Boards, AreaColours, testing::ValuesIn(EveryFirstColour()), [](const auto& info) {
    return std::to_string(info.param.areas) + "Areas_FirstColour" + std::to_string(info.param.firstColour);
});

}  // namespace
