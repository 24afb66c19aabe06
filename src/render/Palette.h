#pragma once
// The colours the code-made art uses. Seat colours start as the look-and-feel defaults (blue,
// red, green, yellow, purple, orange); once the colour table is loaded the application hands its
// sets in with SetSeat, so the board and tokens match the areas' tinted widgets.
#include <array>
#include <cstdint>

#include "runtime/IRenderer.h"

namespace rt::render {

struct SeatColors {
    Color main;   // tokens, yards, arrows, start cells
    Color light;  // home column cells, panel insides
    Color dark;   // rims, shadows of the seat's parts
};

class Palette {
public:
    static constexpr int SeatCount = 6;

    static Palette Default();

    // Index = colour set (colour index of a seat); out-of-range indices wrap.
    const SeatColors& Seat(int colourSet) const;
    void SetSeat(int colourSet, SeatColors colors);
    // Changes with every SetSeat, so cached drawings of the board and tokens can be redrawn.
    std::uint32_t Version() const { return m_version; }

    Color background = {0.106f, 0.165f, 0.286f, 1.f};  // #1B2A49
    Color boardCard = {0.961f, 0.937f, 0.878f, 1.f};   // #F5EFE0
    Color track = {1.f, 1.f, 1.f, 1.f};
    Color ink = {0.106f, 0.165f, 0.286f, 1.f};  // text and lines on light parts

private:
    std::array<SeatColors, SeatCount> m_seats{};
    std::uint32_t m_version = 0;
};

}  // namespace rt::render
