#include "render/SdlRenderer.h"

#include "render/Canvas.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace rt::render;

// A software renderer drawing into a plain surface: no window, no video driver.
class SurfaceRender : public testing::Test {
protected:
    // Ownership of the surface and the SDL renderer stays with the fixture; SdlRenderer only
    // borrows the pointer, so a test can build a second one on it.
    void Open(int w, int h) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr);
        sdl = SDL_CreateSoftwareRenderer(surface);
        ASSERT_NE(sdl, nullptr);
        renderer = std::make_unique<SdlRenderer>(sdl);
    }
    void TearDown() override {
        // Goes from user to used: SdlRenderer works through the SDL renderer, which in turn draws
        // into the surface. The null checks cover a test that stopped halfway through opening.
        renderer.reset();
        if (sdl) SDL_DestroyRenderer(sdl);
        if (surface) SDL_FreeSurface(surface);
    }
    // The colour at a design point.
    rt::Color At(float x, float y) const {
        const rt::Vec2 p = renderer->Viewport().ToWindow(rt::Vec2{x, y});
        return AtWindow(int(p.x), int(p.y));
    }
    rt::Color AtWindow(int x, int y) const {
        // The pitch is a row's length in bytes and may include padding, so the row is found on a
        // byte pointer before it is read as 32-bit pixels.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch;
        // ARGB8888 keeps red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7: 0xFFFF0000
        // reads as (1, 0, 0). The stored alpha is dropped.
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[x];
        return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, 1};
    }
    static rt::DrawCommand Sprite(std::string name, rt::Rect r, rt::Color tint = {}) {
        rt::DrawCommand c;
        c.kind = rt::DrawCommand::Kind::Sprite;
        c.name = std::move(name);
        c.rect = r;
        c.tint = tint;
        return c;
    }
    // Compares each channel by itself and leaves alpha out; 0.04 is about 10 steps of 255.
    static bool Near(rt::Color a, rt::Color b, float tolerance = 0.04f) {
        return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
               std::abs(a.b - b.b) < tolerance;
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

const rt::Color Red{1, 0, 0, 1};

// A cut name must fit where it is drawn: the width is measured at the size the window draws.
TEST_F(SurfaceRender, MeasuresTextAtTheSizeItIsDrawnAndAOneLineTextDoesNotWrap) {
    Open(360, 640);
    if (!renderer->HasFont()) GTEST_SKIP() << "no font on this machine";
    rt::DrawCommand text;
    text.kind = rt::DrawCommand::Kind::Text;
    text.name = "Maximiliana Esperanza";
    text.rect = {100, 300, 120, 20};
    text.tint = {1, 1, 1, 1};
    text.wrap = false;
    // An empty list paints the bare background, whose colours at y 336 are kept as the reference.
    // The text's rect ends at y 320, so a wrapped second line would change them.
    renderer->Draw({});
    std::vector<rt::Color> below;
    for (float x = 100; x < 400; x += 2) below.push_back(At(x, 336));
    renderer->Draw({text});  // half size: the viewport's scale is 0.5
    const float one = renderer->TextWidth("Maximiliana", 28);
    EXPECT_GT(one, 28.f * 3);
    // Doubling the word should double the width; the 3 units allow for rounding and for spacing
    // where the copies meet.
    EXPECT_NEAR(renderer->TextWidth("MaximilianaMaximiliana", 28), 2 * one, 3.f);
    // One line: nothing is drawn a line below the rect.
    int lit = 0, i = 0;
    for (float x = 100; x < 400; x += 2) lit += !Near(At(x, 336), below[std::size_t(i++)]);
    EXPECT_EQ(lit, 0);
    int drawn = 0;
    // Compares the text's row with the background 60 units higher; the tolerance of 0.2 leaves
    // room for the background itself to differ between the two heights.
    for (float x = 100; x < 400; x += 1) drawn += !Near(At(x, 310), At(x, 250), 0.2f);
    EXPECT_GT(drawn, 0);
}

TEST_F(SurfaceRender, ASpriteCoversItsRectInItsTintOverTheNavyBackground) {
    Open(360, 640);
    renderer->Draw({Sprite("Rect", {100, 100, 200, 100}, Red)});
    EXPECT_TRUE(Near(At(200, 150), Red));
    EXPECT_TRUE(Near(At(110, 110), Red));
    EXPECT_FALSE(Near(At(90, 150), Red));
    EXPECT_FALSE(Near(At(200, 210), Red));
    // The background is the deep navy in the middle of the screen.
    EXPECT_TRUE(Near(At(360, 640), Palette::Default().background, 0.05f));
}

TEST_F(SurfaceRender, LaterCommandsDrawOnTopAndAlphaBlends) {
    Open(360, 640);
    // The third sprite lies wholly on the red one, so half-transparent blue gives 0.5 of each:
    // (0.5, 0, 0.5).
    renderer->Draw({Sprite("Rect", {0, 0, 400, 400}, Red), Sprite("Rect", {100, 100, 100, 100}, {0, 0, 1, 1}),
                    Sprite("Rect", {300, 100, 50, 50}, {0, 0, 1, 0.5f})});
    EXPECT_TRUE(Near(At(150, 150), {0, 0, 1, 1}));
    EXPECT_TRUE(Near(At(325, 125), {0.5f, 0, 0.5f, 1}, 0.05f));
}

TEST_F(SurfaceRender, AWideWindowIsLetterboxedAndDrawingStaysInside) {
    Open(640, 360);
    renderer->Draw({Sprite("Rect", {-500, 0, 2000, 1280}, Red)});
    const rt::Rect area = renderer->Viewport().Area();
    // The height limits the scale to 360 / 1280 = 0.28125, so the design area is 720 * 0.28125 =
    // 202.5 wide, from x 218.75 to 421.25.
    EXPECT_NEAR(area.w, 202.5f, 0.01f);
    EXPECT_TRUE(Near(AtWindow(320, 180), Red));
    // The bars stay dark: a sprite running past the design area is cut at its edge.
    const rt::Color bar = AtWindow(10, 180);
    EXPECT_FALSE(Near(bar, Red));
    EXPECT_LT(bar.r + bar.g + bar.b, 0.5f);
}

TEST_F(SurfaceRender, ClipsHideWhatLiesOutsideAndNest) {
    Open(360, 640);
    rt::DrawCommand push;
    push.kind = rt::DrawCommand::Kind::PushClip;
    push.rect = {0, 0, 360, 1280};
    rt::DrawCommand inner = push;
    // The outer clip keeps the left half and the inner one the top half; nested clips intersect,
    // so only the top left quarter shows red. If the inner clip replaced the outer, (500, 100)
    // would be red too.
    inner.rect = {0, 0, 720, 640};
    rt::DrawCommand pop;
    pop.kind = rt::DrawCommand::Kind::PopClip;
    // Each push has its pop, and the last sprite lies outside both clips, so it appears only if
    // the full area is restored.
    renderer->Draw({push, inner, Sprite("Rect", {0, 0, 720, 1280}, Red), pop, pop,
                    Sprite("Rect", {600, 1200, 50, 50}, Red)});
    EXPECT_TRUE(Near(At(100, 100), Red));
    EXPECT_FALSE(Near(At(500, 100), Red));  // outside the outer clip
    EXPECT_FALSE(Near(At(100, 900), Red));  // outside the inner clip
    EXPECT_TRUE(Near(At(620, 1220), Red));  // after both pops
}

TEST_F(SurfaceRender, TextIsDrawnInsideItsLabelInItsTint) {
    // At the design size the scale is 1, so design units and window pixels are the same and the
    // loop can scan pixels directly.
    Open(720, 1280);
    ASSERT_TRUE(renderer->HasFont());
    rt::DrawCommand text;
    text.kind = rt::DrawCommand::Kind::Text;
    text.name = "Dorvani";
    text.fontSize = 48;
    text.rect = {160, 600, 400, 80};
    text.tint = {1, 1, 0, 1};
    renderer->Draw({text});
    int yellow = 0, outside = 0;
    // Scans a margin of 40 to 60 pixels round the label as well, so that glyphs spilling over an
    // edge are counted as outside.
    for (int y = 560; y < 720; ++y)
        for (int x = 100; x < 620; ++x) {
            const rt::Color c = AtWindow(x, y);
            const bool lit = c.r > 0.8f && c.g > 0.8f && c.b < 0.4f;
            const bool in = x >= 160 && x < 560 && y >= 600 && y < 680;
            (in ? yellow : outside) += lit;
        }
    EXPECT_GT(yellow, 300);
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(renderer->HasFont());
}

TEST_F(SurfaceRender, AMissingFontLeavesTextOutAndDrawsTheRest) {
    // Built by hand because Open takes no settings; TearDown still releases all three.
    surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    RenderSettings settings;
    settings.fontPath = "/nonexistent/font.ttf";
    renderer = std::make_unique<SdlRenderer>(sdl, settings);
    rt::DrawCommand text;
    text.kind = rt::DrawCommand::Kind::Text;
    text.name = "Hello";
    text.rect = {0, 0, 720, 100};
    // The text comes first, so the sprite shows only if drawing goes on past the text that has no
    // font.
    renderer->Draw({text, Sprite("Rect", {100, 600, 100, 100}, Red)});
    EXPECT_FALSE(renderer->HasFont());
    EXPECT_TRUE(Near(At(150, 650), Red));
}

TEST_F(SurfaceRender, APictureIsStretchedOverItsRect) {
    Open(360, 640);
    rt::Picture picture;
    picture.width = 2;
    picture.height = 1;
    // Three bytes per pixel, left to right: a green pixel, then a blue one. The samples are taken
    // near the ends, away from the middle, where stretching may mix the two.
    picture.rgb = {0, 255, 0, 0, 0, 255};
    rt::DrawCommand c;
    c.kind = rt::DrawCommand::Kind::Texture;
    c.picture = &picture;
    c.rect = {0, 0, 400, 200};
    renderer->Draw({c});
    EXPECT_GT(At(20, 100).g, 0.9f);
    EXPECT_GT(At(380, 100).b, 0.9f);
    // A changed picture at the same address is drawn anew.
    picture.rgb = {255, 0, 0, 255, 0, 0};
    // The command holds only a pointer, so this list equals the last one; the renderer has to
    // notice the new contents, or it would keep the old texture or skip the repaint.
    renderer->Draw({c});
    EXPECT_GT(At(20, 100).r, 0.9f);
}

TEST_F(SurfaceRender, RotationTurnsASpriteAboutItsCentre) {
    Open(360, 640);
    // The bar spans 300 to 420 by 500 to 520 about (360, 510). Turned by 90 degrees it spans 350
    // to 370 by 450 to 570, so it leaves (310, 510) and reaches (360, 460).
    auto bar = Sprite("Rect", {300, 500, 120, 20}, Red);
    renderer->Draw({bar});
    EXPECT_TRUE(Near(At(310, 510), Red));
    bar.rotation = 90;
    renderer->Draw({bar});
    EXPECT_FALSE(Near(At(310, 510), Red));
    EXPECT_TRUE(Near(At(360, 460), Red));
}

TEST_F(SurfaceRender, ASteadyTintLooksTheSameOnceBakedIntoItsTexture) {
    Open(360, 640);
    const auto token = Sprite("Panel", {100, 100, 300, 200}, {0.2f, 0.6f, 0.9f, 0.7f});
    renderer->Draw({token});
    const rt::Color first = At(250, 200), edge = At(104, 150);
    // Repeats the frame so that a baked texture can take over from tinting at draw time; neither
    // the middle nor a point 4 units from the left edge may shift visibly.
    for (int i = 0; i < 5; ++i) renderer->Draw({token});
    EXPECT_TRUE(Near(At(250, 200), first, 0.02f));
    EXPECT_TRUE(Near(At(104, 150), edge, 0.02f));
}

TEST_F(SurfaceRender, AGrowingSpriteKeepsDrawingWhileItsNewSizeSettles) {
    Open(360, 640);
    // The size differs in every frame, so no size has time to settle; the sampled point lies
    // inside even the smallest sprite.
    for (int size = 100; size < 200; size += 10) {
        renderer->Draw({Sprite("Rect", {100, 100, float(size), float(size)}, Red)});
        EXPECT_TRUE(Near(At(140, 140), Red)) << size;
    }
    // Settled at the last size: drawn exactly, edge to edge.
    for (int i = 0; i < 4; ++i) renderer->Draw({Sprite("Rect", {100, 100, 190, 190}, Red)});
    // The sprite ends at 100 + 190 = 290, which is pixel 145; 287 falls on pixel 143, just inside,
    // and 293 on 146, just outside.
    EXPECT_TRUE(Near(At(287, 287), Red));
    EXPECT_FALSE(Near(At(293, 293), Red));
}

TEST_F(SurfaceRender, TokensFollowTheColourTableOnceItIsLoaded) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    sdl = SDL_CreateSoftwareRenderer(surface);
    std::vector<SeatColors> table;  // empty: not loaded yet
    RenderSettings settings;
    // Captures the table by reference, so a row added after the renderer is built shows up the
    // next time the renderer asks.
    settings.seatColours = [&table] { return table; };
    renderer = std::make_unique<SdlRenderer>(sdl, settings);
    const auto token = Sprite("Marker_01", {200, 200, 200, 200});
    renderer->Draw({token});
    EXPECT_GT(At(250, 300).b, At(250, 300).g);  // the default blue
    table.push_back({Hex(0x00C000), Hex(0x80FF80), Hex(0x006000)});
    // Allows 40 frames for the new table to be picked up, so it need not be read on every draw.
    for (int i = 0; i < 40; ++i) renderer->Draw({token});
    EXPECT_GT(At(250, 300).g, At(250, 300).b);
    EXPECT_EQ(renderer->GetPalette().Seat(0).main, Hex(0x00C000));
}

TEST_F(SurfaceRender, TexturesFollowTheWindowSize) {
    Open(360, 640);
    renderer->Draw({Sprite("Marker_01", {100, 100, 60, 60})});
    const std::size_t cached = renderer->CachedTextures();
    EXPECT_GE(cached, 1u);
    renderer->Draw({Sprite("Marker_01", {100, 100, 60, 60})});
    // The same name at the same size must reuse its texture; a growing count would mean that
    // steady frames fill the cache.
    EXPECT_EQ(renderer->CachedTextures(), cached);
}

// Frames painted region by region must end exactly as one painted whole.
class PartialRepaint : public SurfaceRender {
protected:
    std::vector<std::uint32_t> Pixels() const {
        std::vector<std::uint32_t> out;
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(
                static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch);
            out.insert(out.end(), row, row + surface->w);
        }
        return out;
    }
    static rt::DrawCommand Text(std::string text, rt::Rect r) {
        rt::DrawCommand c;
        c.kind = rt::DrawCommand::Kind::Text;
        c.name = std::move(text);
        c.rect = r;
        return c;
    }
    // The scene of frame k: a board, a token moving across it, a glow changing its alpha, a
    // text that changes, a ring that breathes, a highlight fading beneath an opaque panel with a
    // glow over both, and on some frames a popup that comes and goes.
    static std::vector<rt::DrawCommand> Frame(int k) {
        const float breath = 1.f + 0.04f * float(k % 4);
        std::vector<rt::DrawCommand> list{
            Sprite("Board_4", {40, 200, 640, 640}),
            Sprite("Circle", {500, 900, 120, 120}, {1, 0.85f, 0.3f, 0.2f + 0.05f * float(k % 5)}),
            Sprite("Marker_01", {100.f + 12.f * float(k), 300, 50, 50}),
            Text("Turn " + std::to_string(k % 3), {200, 1000, 320, 40}),
            Sprite("Ring", {160 - 10 * breath, 560 - 10 * breath, 200 * breath, 200 * breath}),
            Sprite("Panel", {30, 1070, 380, 170}, {0.95f, 0.75f, 0.2f, 0.35f + 0.1f * float(k % 6)}),
            Sprite("Panel", {40, 1080, 360, 150}, {0.16f, 0.24f, 0.4f, 1}),
            Sprite("Circle", {300, 1090, 90 * breath, 90 * breath}, {1, 0.85f, 0.3f, 0.45f})};
        list.back().rotation = 0;
        if (k % 4 == 2) list.push_back(Sprite("Panel", {160, 400, 400, 300}));
        if (k % 3 == 1) list[2].rotation = 15.f * float(k);
        return list;
    }
};

TEST_F(PartialRepaint, RegionsPaintedOverManyFramesMatchAWholeFrame) {
    Open(360, 640);
    for (int k = 0; k < 14; ++k) renderer->Draw(Frame(k));
    EXPECT_TRUE(renderer->Changed());
    // Drawings still at a stand-in size or tint are painted again once settled (a size first,
    // then its tint).
    for (int i = 0; i < 8; ++i) renderer->Draw(Frame(13));
    const std::vector<std::uint32_t> partial = Pixels();
    // The same last frame on a new renderer, painted whole (its art settled first).
    renderer.reset();
    renderer = std::make_unique<SdlRenderer>(sdl);
    for (int i = 0; i < 8; ++i) renderer->Draw(Frame(13));
    const std::vector<std::uint32_t> whole = Pixels();
    int differing = 0;
    int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
    for (std::size_t i = 0; i < whole.size(); ++i) {
        if (whole[i] == partial[i]) continue;
        ++differing;
        const int x = int(i) % surface->w, y = int(i) / surface->w;
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    EXPECT_EQ(differing, 0) << "within " << x0 << "," << y0 << " to " << x1 << "," << y1;
}

TEST_F(PartialRepaint, AFadeBeneathAnOpaquePanelPaintsOnlyItsRim) {
    Open(360, 640);
    const auto list = [](float alpha) {
        return std::vector<rt::DrawCommand>{
            Sprite("Panel", {100, 300, 420, 260}, {0.95f, 0.75f, 0.2f, alpha}),
            Sprite("Panel", {110, 310, 400, 240}, {0.16f, 0.24f, 0.4f, 1})};
    };
    for (int i = 0; i < 8; ++i) renderer->Draw(list(0.5f));
    renderer->Draw(list(0.6f));
    ASSERT_TRUE(renderer->Changed());
    long painted = 0;
    for (const SDL_Rect& r : renderer->Damage()) painted += long(r.w) * long(r.h);
    // The highlight with its shadow covers about 230 x 150 pixels here; its rim round the
    // panel is a fraction of that.
    EXPECT_GT(painted, 0);
    EXPECT_LT(painted, 230L * 150L / 2);
}

TEST_F(PartialRepaint, AnUnchangedListPaintsNothing) {
    Open(360, 640);
    for (int i = 0; i < 8; ++i) renderer->Draw(Frame(3));
    EXPECT_FALSE(renderer->Changed());
    SDL_FillRect(surface, nullptr, 0);  // anything painted now would show
    renderer->Draw(Frame(3));
    EXPECT_FALSE(renderer->Changed());
    EXPECT_EQ(Pixels(), std::vector<std::uint32_t>(Pixels().size(), 0u));
    renderer->Invalidate();
    renderer->Draw(Frame(3));
    EXPECT_TRUE(renderer->Changed());
    EXPECT_NE(Pixels(), std::vector<std::uint32_t>(Pixels().size(), 0u));
}

}  // namespace
