/*
 * Draws the round token and the plate it stands on. Both take their sizes from the shorter side of
 * the canvas, so they stay round and centred on a canvas that is not square. Both paint back to
 * front, the shadow first and the disc, rim and details over it. The colour set picks the seat
 * colours and, for the token, also the white mark.
 */
#include "render/TokenArt.h"

#include <algorithm>

namespace rt::render {

namespace {

Distance Mark(int colourSet, float cx, float cy, float r) {
    // Wraps the index into 0..5, negatives too: -1 % 6 is -1, and adding 6 gives 5. The marks
    // repeat after six sets.
    switch (((colourSet % 6) + 6) % 6) {
        case 0:
            return Canvas::Circle(cx, cy, r * 0.8f);
        case 1:
            return Canvas::RegularPolygon(cx, cy + r * 0.12f, r * 1.05f, 3);
        case 2:
            // Half a side of 0.78 r puts the corners, before rounding, at about 1.1 r, as far out
            // as the star's points.
            return Canvas::RoundRect(cx - r * 0.78f, cy - r * 0.78f, r * 1.56f, r * 1.56f, r * 0.2f);
        case 3:
            return Canvas::RegularPolygon(cx, cy, r * 1.05f, 4);
        case 4:
            return Canvas::Star(cx, cy, r * 1.1f, r * 0.48f, 5);
        default:
            return Canvas::RegularPolygon(cx, cy, r * 0.95f, 6, 0.f);
    }
}

}  // namespace

void TokenArt::Token(Canvas& c, int colourSet, const Palette& palette) {
    const SeatColors& seat = palette.Seat(colourSet);
    const float s = float(std::min(c.Width(), c.Height()));
    const float cx = float(c.Width()) * 0.5f, cy = float(c.Height()) * 0.5f;
    // On a 100 pixel canvas the disc has radius 42, which leaves 8 pixels around it for the
    // shadow, set 3.5 pixels lower.
    const float r = s * 0.42f;
    const Box all{0, 0, float(c.Width()), float(c.Height())};
    c.Shadow(Canvas::Circle(cx, cy + s * 0.035f, r * 0.96f), all, Color{0, 0, 0, 0.4f}, s * 0.05f);
    c.FillGradient(Canvas::Circle(cx, cy, r), {cx - r, cy - r, cx + r, cy + r}, Shade(seat.main, 1.22f),
                   Shade(seat.main, 0.82f));
    c.Fill(Canvas::Ring(cx, cy, r - s * 0.02f, s * 0.04f), all, seat.dark);
    // At 40 pixels the inner ring is only 1.8 pixels thick. Below that it is left out, and the
    // mark grows from 0.4 r to 0.52 r.
    if (s >= 40.f) {
        c.Fill(Canvas::Ring(cx, cy, r * 0.7f, s * 0.045f), all, Color{1, 1, 1, 0.9f});
        c.Fill(Mark(colourSet, cx, cy, r * 0.4f), all, Color{1, 1, 1, 1});
    } else {
        // Small tokens keep only a bold mark, so the shape still reads on a crowded board.
        c.Fill(Mark(colourSet, cx, cy, r * 0.52f), all, Color{1, 1, 1, 1});
    }
    // A soft gloss on the upper left, as if lit from above.
    c.Shadow(Canvas::Circle(cx - r * 0.38f, cy - r * 0.42f, r * 0.12f), all, Color{1, 1, 1, 0.55f},
             s * 0.05f);
}

void TokenArt::Background(Canvas& c, int colourSet, const Palette& palette) {
    const SeatColors& seat = palette.Seat(colourSet);
    const float s = float(std::min(c.Width(), c.Height()));
    const float cx = float(c.Width()) * 0.5f, cy = float(c.Height()) * 0.5f;
    // Wider than the token's 0.42, so at equal canvas size the plate shows around the token, 4
    // pixels wide at 100.
    const float r = s * 0.46f;
    const Box all{0, 0, float(c.Width()), float(c.Height())};
    // A white plate with a soft shadow and a faint rim of the seat's colour.
    c.Shadow(Canvas::Circle(cx, cy + s * 0.03f, r * 0.95f), all, Color{0, 0, 0, 0.35f}, s * 0.04f);
    c.Fill(Canvas::Circle(cx, cy, r), all, Color{1, 1, 1, 1});
    c.Fill(Canvas::Ring(cx, cy, r - s * 0.012f, s * 0.024f), all,
           Color{seat.main.r, seat.main.g, seat.main.b, 0.6f});
}

}  // namespace rt::render
