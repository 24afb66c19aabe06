/*
 * Paints a whole board, or one stand-alone cell, onto a Canvas as layers of distance shapes. The
 * board's layout comes from BoardTopology in board units, and one scale and offset turn it into
 * pixels, so the picture follows the canvas size and the number of areas. Later fills cover
 * earlier ones, which makes the order of the steps part of the design: card, centre, yards, then
 * cells.
 */
#include "render/BoardArt.h"

#include <algorithm>
#include <cmath>

#include "board/BoardTopology.h"

namespace rt::render {

namespace {

constexpr float Pi = 3.14159265f;

// Pixel y grows downwards, so a positive angle turns clockwise on screen.
Vec2 Rotate(Vec2 p, float phi) {
    return {p.x * std::cos(phi) - p.y * std::sin(phi), p.x * std::sin(phi) + p.y * std::cos(phi)};
}

// An arrow pointing from `from` towards `to`, about `size` pixels long, centred on `from`.
Distance ArrowShape(Vec2 from, Vec2 to, float size) {
    Vec2 d = to - from;
    // The floor avoids a division by zero when both points coincide.
    const float len = std::max(1e-3f, d.Length());
    d = d * (1.f / len);
    const Vec2 n{-d.y, d.x};
    // Only the direction of `to` matters, since d now has unit length. For size 100 the tip lies
    // 50 ahead and the shaft starts 50 behind; the head begins 5 ahead and is 84 wide, on a shaft
    // 24 thick.
    const Vec2 tip = from + d * (size * 0.5f);
    const Vec2 back = from - d * (size * 0.5f);
    const Vec2 neck = from + d * (size * 0.05f);
    return Canvas::Union(Canvas::Polygon({tip, neck + n * (size * 0.42f), neck - n * (size * 0.42f)}),
                         Canvas::Segment(back, neck, size * 0.24f));
}

}  // namespace

void BoardArt::Board(Canvas& c, int areas, int firstColourSet, const Palette& palette) {
    const BoardTopology board(areas);
    const int n = board.AreaCount();
    const float s = float(std::min(c.Width(), c.Height()));
    // The board is the largest square that fits, centred along the longer side of the canvas.
    const float ox = (float(c.Width()) - s) * 0.5f, oy = (float(c.Height()) - s) * 0.5f;
    const float k = s / BoardTopology::BoardSize;  // pixels per board unit
    // Board coordinates have their origin in the middle of the square, so x = -BoardSize / 2 lands
    // on its left edge, ox.
    const auto px = [&](float x, float y) {
        return Vec2{ox + (x + BoardTopology::BoardSize * 0.5f) * k,
                    oy + (y + BoardTopology::BoardSize * 0.5f) * k};
    };
    const float cell = board.CellSize() * k;
    const Box all{0, 0, float(c.Width()), float(c.Height())};
    // Each area in the colour of the seat that owns it; empty areas continue the sequence.
    const auto seat = [&](int area) -> const SeatColors& {
        return palette.Seat(BoardTopology::AreaColourSet(firstColourSet, area, n));
    };

    // The card.
    c.Fill(Canvas::RoundRect(ox, oy, s, s, s * 0.04f), all, palette.boardCard);

    // The board's centre, found from the goals, which stand symmetrically round it.
    Vec2 centre{0, 0};
    for (int a = 1; a <= n; ++a) {
        const BoardCell& g = board.Cell(board.GoalCell(a));
        // Adding a 1/n share of each goal position yields their average.
        centre = centre + Vec2{g.x, g.y} * (1.f / float(n));
    }
    const float half = Pi / float(n);
    // The centre is a regular n-sided polygon with sides three cells long, and this is the
    // distance from its middle to a side, in cells. Four areas give 1.5 / tan(45°) = 1.5; six give
    // 1.5 / tan(30°), about 2.6.
    const float apothem = 1.5f / std::tan(half);
    const auto local = [&](int area, Vec2 p) {  // an arm's local cell units to pixels
        // The point is turned to the arm's angle first, then scaled from cells to board units and
        // moved to the centre; px does the final step to pixels.
        const Vec2 r = Rotate(p, float(board.AreaAngle(area)));
        return px(centre.x + r.x * board.CellSize(), centre.y + r.y * board.CellSize());
    };

    // Centre: one triangle per area under its arm, in the area's colour, pointing at the middle.
    for (int a = 1; a <= n; ++a) {
        c.Fill(Canvas::Polygon({local(a, {0, 0}), local(a, {-1.5f, -apothem}), local(a, {1.5f, -apothem})}),
               all, seat(a).main);
    }
    // This disc hides the point where the triangles' tips meet, so it has to follow them.
    c.Fill(Canvas::Circle(px(centre.x, centre.y).x, px(centre.x, centre.y).y, cell * 0.55f), all,
           palette.boardCard);

    // Yards, between the arms.
    for (int a = 1; a <= n; ++a) {
        const float yardRadius = board.YardRadius(a) * k;
        const Vec2 yc = px(board.YardCentreX(a), board.YardCentreY(a));
        // The shadow is the same circle moved down a little, and the yard painted next covers all
        // but its soft rim.
        c.Shadow(Canvas::Circle(yc.x, yc.y + cell * 0.08f, yardRadius), all, Color{0, 0, 0, 0.25f},
                 cell * 0.2f);
        // The box fits the circle exactly because it also sets where the gradient starts and ends;
        // the full canvas would leave only a slice of the colour change visible.
        c.FillGradient(Canvas::Circle(yc.x, yc.y, yardRadius),
                       {yc.x - yardRadius, yc.y - yardRadius, yc.x + yardRadius, yc.y + yardRadius},
                       Shade(seat(a).main, 1.12f), seat(a).dark);
        // A white disc of 78% of the radius leaves the outer 22% as a coloured rim.
        c.Fill(Canvas::Circle(yc.x, yc.y, yardRadius * 0.78f), all, Color{1, 1, 1, 1});
    }

    // Cells.
    const float r = cell * 0.44f;
    for (const BoardCell& bc : board.Cells()) {
        const Vec2 p = px(bc.x, bc.y);
        // Each shape of a cell stays within one cell size of its centre, so this box cuts nothing
        // off and spares a scan of the whole canvas per cell.
        const Box b{p.x - cell, p.y - cell, p.x + cell, p.y + cell};
        const SeatColors& own = seat(bc.area);
        switch (bc.type) {
            case CellType::Spawn:
                c.Fill(Canvas::Circle(p.x, p.y, r * 0.95f), b, own.light);
                c.Fill(Canvas::Ring(p.x, p.y, r * 0.95f, cell * 0.07f), b, own.main);
                break;
            case CellType::Color:
                c.Fill(Canvas::Circle(p.x, p.y, r), b, own.main);
                c.Fill(Canvas::Ring(p.x, p.y, r * 0.62f, cell * 0.06f), b, Color{1, 1, 1, 0.55f});
                break;
            case CellType::Goal:
                c.Fill(Canvas::Circle(p.x, p.y, r * 1.05f), b, own.dark);
                c.Fill(Canvas::Star(p.x, p.y, r * 0.75f, r * 0.33f, 5), b, Color{1, 1, 1, 1});
                break;
            case CellType::StartPoint:
                c.Fill(Canvas::Circle(p.x, p.y, r), b, own.main);
                c.Fill(Canvas::Star(p.x, p.y, r * 0.62f, r * 0.27f, 5), b, Color{1, 1, 1, 1});
                break;
            // Remaining types share the plain track disc and rim; star, deco and arrow cells add
            // their mark on top of it.
            default: {
                c.Fill(Canvas::Circle(p.x, p.y, r), b, palette.track);
                c.Fill(Canvas::Ring(p.x, p.y, r, cell * 0.05f), b, Hex(0xD9CFBA));
                if (bc.type == CellType::Star)
                    c.Fill(Canvas::Star(p.x, p.y, r * 0.62f, r * 0.27f, 5), b, Hex(0xC9B78F));
                if (bc.type == CellType::Deco) c.Fill(Canvas::Circle(p.x, p.y, r * 0.35f), b, Hex(0xE6DCC6));
                // A negative conditionNext means there is no cell to point at, and it must not be
                // used as an index. Aiming at the target's position keeps the arrow right on arms
                // at any angle.
                if (bc.type == CellType::Arrow && bc.conditionNext >= 0) {
                    const BoardCell& into = board.Cell(bc.conditionNext);
                    c.Fill(ArrowShape(p, px(into.x, into.y), r * 1.25f), b, own.main);
                }
                break;
            }
        }
    }
}

// The type is matched by its exact, case-sensitive text; an unknown one still gives the plain
// white disc.
void BoardArt::Cell(Canvas& c, const std::string& type) {
    const float s = float(std::min(c.Width(), c.Height()));
    const float cx = float(c.Width()) * 0.5f, cy = float(c.Height()) * 0.5f, r = s * 0.46f;
    const Box all{0, 0, float(c.Width()), float(c.Height())};
    const Color white{1, 1, 1, 1}, line{0.85f, 0.85f, 0.85f, 1};
    c.Fill(Canvas::Circle(cx, cy, r), all, white);
    // The ring's middle line is pulled in by half its thickness, so its outer edge meets the edge
    // of the disc.
    if (type == "Normal" || type == "Deco" || type == "Arrow" || type == "Star")
        c.Fill(Canvas::Ring(cx, cy, r - s * 0.03f, s * 0.06f), all, line);
    if (type == "Star" || type == "StartPoint" || type == "Goal")
        c.Fill(Canvas::Star(cx, cy, r * 0.62f, r * 0.27f, 5), all, line);
    // The target lies straight above the centre, as y grows downwards; its distance has no effect
    // on the arrow's size.
    if (type == "Arrow") c.Fill(ArrowShape({cx, cy}, {cx, cy - s}, r * 1.2f), all, line);
    if (type == "Spawn" || type == "Color") c.Fill(Canvas::Ring(cx, cy, r * 0.62f, s * 0.06f), all, line);
}

}  // namespace rt::render
