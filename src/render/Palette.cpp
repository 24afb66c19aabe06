/*
 * Derives each seat's light and dark shades from one main colour and counts later replacements, so
 * users of the colours can notice a change.
 */
#include "render/Palette.h"

#include "render/Canvas.h"

namespace rt::render {

Palette Palette::Default() {
    Palette p;
    const std::array<std::uint32_t, SeatCount> mains{0x2F80ED, 0xEB5757, 0x27AE60,
                                                     0xF2C94C, 0x9B51E0, 0xF2994A};
    for (int i = 0; i < SeatCount; ++i) {
        const Color main = Hex(mains[std::size_t(i)]);
        p.m_seats[std::size_t(i)] = {main, Mix(main, Color{1, 1, 1, 1}, 0.55f), Shade(main, 0.72f)};
    }
    return p;
}

const SeatColors& Palette::Seat(int colourSet) const {
    // The remainder of a negative number is negative in C++, hence the second step: -1 becomes 5,
    // and 7 becomes 1.
    const int i = ((colourSet % SeatCount) + SeatCount) % SeatCount;
    return m_seats[std::size_t(i)];
}

void Palette::SetSeat(int colourSet, SeatColors colors) {
    const int i = ((colourSet % SeatCount) + SeatCount) % SeatCount;
    m_seats[std::size_t(i)] = colors;
    ++m_version;
}

}  // namespace rt::render
