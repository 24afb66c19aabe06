#include "render/EmblemArt.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "render/FlagArt.h"

namespace rt::render {

namespace {

constexpr std::array<std::uint32_t, 9> FlagColours{0xD62828, 0xFFFFFF, 0x1D4E9E, 0x138A36, 0xF7C531,
                                                   0x111111, 0xF77F00, 0x4FA3E0, 0x7A1E3A};

// Mixes in each byte by xor and multiply; the product wraps, which is well defined for unsigned
// numbers. Reading bytes as unsigned char gives the same hash whether or not plain char is signed.
// The last shift folds high bits into the low ones.
std::uint32_t Hash(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
    return h ^ (h >> 13);
}

// Three colours from the code, neighbours never equal.
std::array<Color, 3> Colours(std::uint32_t h) {
    std::array<std::size_t, 3> pick{};
    pick[0] = h % FlagColours.size();
    // The step on from the first colour is 1 to 8, never a full round of nine, so the two differ:
    // pick[0] = 8 with a step of 8 gives 16 % 9 = 7.
    pick[1] = (pick[0] + 1 + (h >> 4) % (FlagColours.size() - 1)) % FlagColours.size();
    pick[2] = (h >> 9) % FlagColours.size();
    // Two steps on out of nine is always another colour: 8 becomes 10 % 9 = 1. Only the middle
    // colour is compared, so the first and third may match.
    if (pick[2] == pick[1]) pick[2] = (pick[2] + 2) % FlagColours.size();
    return {Hex(FlagColours[pick[0]]), Hex(FlagColours[pick[1]]), Hex(FlagColours[pick[2]])};
}

}  // namespace

Box EmblemArt::Flag(Canvas& c, const std::string& code) {
    const float w = float(c.Width()), h = float(c.Height());
    const float radius = std::min(w, h) * 0.12f;
    const auto clip = Canvas::RoundRect(0, 0, w, h, radius);
    const Box all{0, 0, w, h};
    const auto band = [&](float x0, float y0, float x1, float y1, Color col) {
        c.Fill(Canvas::Subtract(clip, Canvas::Subtract(Canvas::RoundRect(-1e4f, -1e4f, 3e4f, 3e4f, 0),
                                                       Canvas::RoundRect(x0, y0, x1 - x0, y1 - y0, 0))),
               all, col);
    };
    if (FlagArt::Paint(c, clip, code)) {
        // The country's own design: it reads without its code.
        c.Fill(Canvas::Subtract(clip, Canvas::RoundRect(1, 1, w - 2, h - 2, std::max(0.f, radius - 1))), all,
               Color{0, 0, 0, 0.25f});
        return Box{};
    }
    if (code == "UN" || code.empty()) {
        // No country: a pale blue field with a white globe.
        c.Fill(clip, all, Hex(0x5B92E5));
        const float r = std::min(w, h) * 0.3f;
        c.Fill(Canvas::Ring(w * 0.5f, h * 0.5f, r, r * 0.18f), all, Color{1, 1, 1, 1});
        c.Fill(Canvas::Segment({w * 0.5f - r, h * 0.5f}, {w * 0.5f + r, h * 0.5f}, r * 0.14f), all,
               Color{1, 1, 1, 1});
        c.Fill(Canvas::Segment({w * 0.5f, h * 0.5f - r}, {w * 0.5f, h * 0.5f + r}, r * 0.14f), all,
               Color{1, 1, 1, 1});
    } else {
        const std::uint32_t hash = Hash(code);
        const auto col = Colours(hash);
        switch ((hash >> 17) % 4) {
            case 0:  // three vertical bands
                for (int i = 0; i < 3; ++i)
                    band(w * float(i) / 3.f, 0, w * float(i + 1) / 3.f, h, col[std::size_t(i)]);
                break;
            case 1:  // three horizontal bands
                for (int i = 0; i < 3; ++i)
                    band(0, h * float(i) / 3.f, w, h * float(i + 1) / 3.f, col[std::size_t(i)]);
                break;
            case 2:  // two bands and a disc
                band(0, 0, w, h * 0.5f, col[0]);
                band(0, h * 0.5f, w, h, col[1]);
                c.Fill(Canvas::Circle(w * 0.3f, h * 0.5f, h * 0.26f), all, col[2]);
                break;
            default: {  // a field with a cross set towards the hoist
                c.Fill(clip, all, col[0]);
                const float t = h * 0.2f;
                band(w * 0.3f, 0, w * 0.3f + t, h, col[1]);
                band(0, h * 0.5f - t * 0.5f, w, h * 0.5f + t * 0.5f, col[1]);
                break;
            }
        }
    }
    // A thin outline so white bands stand off light backgrounds.
    c.Fill(Canvas::Subtract(clip, Canvas::RoundRect(1, 1, w - 2, h - 2, std::max(0.f, radius - 1))), all,
           Color{0, 0, 0, 0.25f});
    // The code, on a dark pill across the lower half, so every flag reads at a glance.
    const Box label{w * 0.12f, h * 0.44f, w * 0.88f, h * 0.95f};
    c.Fill(Canvas::RoundRect(label.x0, label.y0, label.x1 - label.x0, label.y1 - label.y0,
                             (label.y1 - label.y0) * 0.5f),
           all, Color{0.106f, 0.165f, 0.286f, 0.78f});
    return label;
}

void EmblemArt::Avatar(Canvas& c, int number) {
    constexpr std::array<std::uint32_t, 8> backs{0x56CCF2, 0xF2994A, 0x6FCF97, 0xBB6BD9,
                                                 0xF2C94C, 0xEB5757, 0x2D9CDB, 0x9B51E0};
    constexpr std::array<std::uint32_t, 4> skins{0xF6D2B5, 0xE0AC82, 0xB97A56, 0x8A5A3C};
    constexpr std::array<std::uint32_t, 5> hairs{0x3B2A20, 0x1B1B1B, 0xC28B3B, 0x7A3B1E, 0x5E5E6E};
    constexpr std::array<std::uint32_t, 6> shirts{0x1B2A49, 0xFFFFFF, 0x27AE60, 0xEB5757, 0x2F80ED, 0xF2C94C};
    // Negative numbers count as 0, so the remainders below stay valid as array indices.
    const unsigned n = unsigned(std::max(0, number));
    const float s = float(std::min(c.Width(), c.Height()));
    const float ox = (float(c.Width()) - s) * 0.5f, oy = (float(c.Height()) - s) * 0.5f;
    const Box all{0, 0, float(c.Width()), float(c.Height())};
    const auto frame = Canvas::RoundRect(ox, oy, s, s, s * 0.2f);
    const Color back = Hex(backs[n % backs.size()]);
    c.FillGradient(frame, all, Shade(back, 1.2f), back);
    // The parts step at different paces, so neighbouring numbers differ in more than the
    // background: 5 gives back 5, skin 2, hair 0, shirt 0 and cut 1.
    const Color skin = Hex(skins[(n / 2) % skins.size()]);
    const Color hair = Hex(hairs[(n * 3) % hairs.size()]);
    const Color shirt = Hex(shirts[(n + 1) % shirts.size()]);
    const float cx = ox + s * 0.5f;
    // Shoulders, kept inside the frame.
    c.Fill(Canvas::Subtract(Canvas::RoundRect(cx - s * 0.33f, oy + s * 0.7f, s * 0.66f, s * 0.5f, s * 0.25f),
                            Canvas::Subtract(Canvas::RoundRect(-1e4f, -1e4f, 3e4f, 3e4f, 0), frame)),
           all, shirt);
    const float hy = oy + s * 0.43f, hr = s * 0.2f;
    // Drawn before the head, which then covers the bun's inner part.
    if (n % 4 == 3) c.Fill(Canvas::Circle(cx + hr * 0.9f, hy - hr * 0.7f, hr * 0.45f), all, hair);  // a bun
    c.Fill(Canvas::Circle(cx, hy, hr), all, skin);
    // Hair over the top of the head, in one of a few cuts.
    switch (n % 4) {
        case 0:
            // A circle less a lower one leaves a cap of hair over the crown and keeps the face
            // bare.
            c.Fill(Canvas::Subtract(Canvas::Circle(cx, hy - hr * 0.12f, hr * 1.04f),
                                    Canvas::Circle(cx, hy + hr * 0.5f, hr * 1.05f)),
                   all, hair);
            break;
        case 1:
            c.Fill(Canvas::Subtract(Canvas::Circle(cx, hy, hr * 1.08f),
                                    Canvas::Circle(cx + hr * 0.35f, hy + hr * 0.45f, hr * 1.05f)),
                   all, hair);
            break;
        case 2:
            c.Fill(Canvas::RoundRect(cx - hr * 1.05f, hy - hr * 1.12f, hr * 2.1f, hr * 0.75f, hr * 0.35f),
                   all, hair);
            break;
        default:
            c.Fill(Canvas::Subtract(Canvas::Circle(cx, hy - hr * 0.1f, hr * 1.05f),
                                    Canvas::Circle(cx, hy + hr * 0.55f, hr * 1.05f)),
                   all, hair);
            break;
    }
    const Color eye{0.12f, 0.12f, 0.16f, 1};
    c.Fill(Canvas::Circle(cx - hr * 0.38f, hy + hr * 0.12f, hr * 0.11f), all, eye);
    c.Fill(Canvas::Circle(cx + hr * 0.38f, hy + hr * 0.12f, hr * 0.11f), all, eye);
    // The rectangle cuts the ring away down to hy + 0.32 hr, just below its centre at 0.3 hr, so
    // only the lower arc is left as a smile.
    c.Fill(Canvas::Subtract(Canvas::Ring(cx, hy + hr * 0.3f, hr * 0.38f, hr * 0.1f),
                            Canvas::RoundRect(cx - hr, hy - hr, hr * 2, hr * 1.32f, 0)),
           all, Color{0.55f, 0.2f, 0.2f, 1});
}

}  // namespace rt::render
