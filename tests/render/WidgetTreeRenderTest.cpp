// The runtime's widget tree drawn through the SDL renderer into a surface: what a scene builds is
// what lands on the pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "RenderTestScene.h"
#include "render/SdlRenderer.h"
#include "runtime/Label.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/services/ServiceFactory.h"

namespace {

// Draws into a surface in memory with SDL's software renderer, so a test can read the pixels
// straight after a Step, with no window and nothing to present.
class WidgetTree : public testing::Test {
protected:
    WidgetTree() : runtime(rt::MakeTestServices()) {
        // Each of these three steps needs the one before: the surface, the SDL renderer that draws
        // into it, then the SdlRenderer that uses that. The size is half of the 720 by 1280
        // design.
        surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        runtime.SetRenderer(std::make_unique<rt::render::SdlRenderer>(sdl));
    }
    ~WidgetTree() override {
        // The runtime is a member and outlives this body, so its SdlRenderer is taken away first,
        // while the SDL renderer still exists. The surface goes last because the SDL renderer
        // draws into it.
        runtime.SetRenderer(nullptr);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // The colour at a design point (the surface is half the design size).
    rt::Color At(float x, float y) const {
        // The pitch is in bytes and may include padding, so the row is found on a byte pointer
        // before the cast to 32-bit pixels. At(200, 340) reads row 170, column 100.
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + int(y / 2) * surface->pitch;
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[int(x / 2)];
        // Alpha is set to 1, not read, so a test cannot learn about transparency from this.
        return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, 1};
    }
    rt::GameObject* Box(const char* name, rt::GameObject* parent, float x, float y, float w, float h,
                        rt::Color tint) {
        return rendertest::AddBox(runtime, name, parent, x, y, w, h, tint);
    }
    int GoldPoints(float x0, float x1, float y0, float y1) const {
        // The counting is shared with the windowed fixture; only the way a pixel is read differs,
        // so that is passed in.
        return rendertest::GoldPoints([this](float x, float y) { return At(x, y); }, x0, x1, y0, y1);
    }
    static bool Near(rt::Color a, rt::Color b) {
        // 0.05 is about 12 steps of 255. Alpha is not compared.
        return std::abs(a.r - b.r) < 0.05f && std::abs(a.g - b.g) < 0.05f && std::abs(a.b - b.b) < 0.05f;
    }

    rt::Runtime runtime;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* sdl = nullptr;
};

TEST_F(WidgetTree, ChildrenDrawWhereTheirParentsPutThemAndHiddenOnesDoNot) {
    const rt::Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1};
    // Object positions are from the screen's centre (360, 640), y down.
    rt::GameObject* panel = Box("Panel", nullptr, 0, -300, 400, 200, red);
    // The child spans x 410 to 510, inside the panel's 160 to 560, so it is given a depth of 1 to
    // lie on top.
    Box("Child", panel, 100, 0, 100, 100, green)->GetComponent<rt::Sprite>()->SetDepth(1);
    rt::GameObject* hidden = Box("Hidden", nullptr, 0, 300, 200, 200, blue);
    hidden->SetActive(false);
    runtime.Step(1.f / 60.f);

    // The panel's centre is at (360 + 0, 640 - 300) = (360, 340) and its left edge at 160, so this
    // point is 40 inside it.
    EXPECT_TRUE(Near(At(200, 340), red));    // the panel, left of its child
    EXPECT_TRUE(Near(At(460, 340), green));  // the child, 100 to the right of the panel's centre
    EXPECT_FALSE(Near(At(360, 940), blue));  // inactive: not drawn
    hidden->SetActive(true);
    // Activating an object changes nothing on the surface until the next step draws it.
    runtime.Step(1.f / 60.f);
    EXPECT_TRUE(Near(At(360, 940), blue));
    // Moving the parent moves the child with it.
    panel->SetLocalPosition(0, 0);
    runtime.Step(1.f / 60.f);
    // The child keeps its offset of 100 from the parent, now at the centre: 360 + 100 = 460.
    EXPECT_TRUE(Near(At(460, 640), green));
}

TEST_F(WidgetTree, ALabelPrintsItsTextInItsColour) {
    rt::GameObject* o = runtime.CreateObject("Title");
    o->SetSize(600, 80);
    auto* label = o->AddComponent<rt::Label>("Dorvani", 48);
    label->SetColor({1, 0.8f, 0, 1});
    runtime.Step(1.f / 60.f);
    // The area is the label's own box, 600 by 80 around the centre of the screen.
    EXPECT_GT(GoldPoints(60, 660, 600, 680), 100);
}

TEST_F(WidgetTree, ATurnedLabelIsDrawnAndTheRestOfTheFrameWithIt) {
    const rt::Color green{0, 1, 0, 1};
    // The box is the witness for the rest of the frame: if drawing the turned label upset the
    // other drawing, it would be missing or in another colour.
    Box("Box", nullptr, 0, -300, 200, 100, green);
    rt::GameObject* o = runtime.CreateObject("Turned");
    o->SetSize(300, 80);
    auto* label = o->AddComponent<rt::Label>("Dorvani", 48);
    label->SetColor({1, 0.8f, 0, 1});
    for (int frame = 0; frame < 5; ++frame) {
        o->SetLocalRotation(15.f * float(frame + 1));  // turning every frame, as a wheel's labels do
        runtime.Step(1.f / 60.f);
    }
    EXPECT_TRUE(Near(At(360, 340), green));
    // At the last angle, 75 degrees, the label stands almost upright, so the search covers 320 by
    // 240 around its centre and not its unturned box.
    EXPECT_GT(GoldPoints(200, 520, 520, 760), 50);
}

// The same in a window of SDL's offscreen driver, presented every frame: the window's own pixels.
class WindowedWidgetTree : public testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // SDL picks its driver when the video subsystem starts, so this has to come first. The
        // final 1 replaces a value already set in the environment.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        const bool gl = GetParam();
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, gl ? "1" : "0");
        window = SDL_CreateWindow("turned", 0, 0, 360, 640, gl ? SDL_WINDOW_OPENGL : 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        sdl = SDL_CreateRenderer(window, -1, gl ? SDL_RENDERER_ACCELERATED : SDL_RENDERER_SOFTWARE);
        // Only the accelerated case may be skipped; without a software renderer the next assertion
        // fails. A skip or failure here still leads to TearDown, which is why that checks its
        // pointers.
        if (gl && !sdl) GTEST_SKIP() << "no accelerated renderer: " << SDL_GetError();
        ASSERT_NE(sdl, nullptr) << SDL_GetError();
        runtime.SetRenderer(std::make_unique<rt::render::SdlRenderer>(sdl));
    }
    void TearDown() override {
        // The same order as in the fixture above: the runtime lets go, then the SDL renderer, then
        // the window it belongs to.
        runtime.SetRenderer(nullptr);
        if (sdl) SDL_DestroyRenderer(sdl);
        if (window) SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    void Frame() {
        runtime.Step(1.f / 60.f);
        SDL_RenderPresent(sdl);
        // Clearing first means a failed read leaves black and not the previous frame. The
        // assertion below returns only from Frame, so the caller goes on to look at this buffer.
        pixels.assign(std::size_t(360) * 640, 0);
        ASSERT_EQ(SDL_RenderReadPixels(sdl, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), 360 * 4), 0)
            << SDL_GetError();
    }
    rt::Color At(float x, float y) const {
        // The rows are read back without padding, 360 * 4 bytes each, so the index is simple:
        // At(360, 140) is 70 * 360 + 180 = 25380. Frame must have run before, since the buffer
        // starts empty.
        const std::uint32_t v = pixels[std::size_t(int(y / 2)) * 360 + std::size_t(int(x / 2))];
        return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, 1};
    }
    int GoldPoints(float x0, float x1, float y0, float y1) const {
        return rendertest::GoldPoints([this](float x, float y) { return At(x, y); }, x0, x1, y0, y1);
    }

    rt::Runtime runtime{rt::MakeTestServices()};
    SDL_Window* window = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::vector<std::uint32_t> pixels;
};

TEST_P(WindowedWidgetTree, ALabelTurningEveryFrameIsDrawnAndTheRestOfTheWindowWithIt) {
    rt::GameObject* box = rendertest::AddBox(runtime, "Box", nullptr, 0, -300, 200, 100, {0, 1, 0, 1});
    rt::GameObject* o = runtime.CreateObject("Turned");
    o->SetSize(300, 80);
    o->AddComponent<rt::Label>("Dorvani", 48)->SetColor({1, 0.8f, 0, 1});
    for (int frame = 0; frame < 30; ++frame) {
        o->SetLocalRotation(7.f * float(frame + 1));
        Frame();
        const rt::Color c = At(360, 340);
        ASSERT_TRUE(c.g > 0.9f && c.r < 0.1f) << "frame " << frame << ": the box is not in the window";
        // The label's diagonal is about 310, so half of it, 155, fits in this area of 400 by 320
        // at any angle.
        ASSERT_GT(GoldPoints(160, 560, 480, 800), 50)
            << "frame " << frame << ": the turned label is not in the window";
    }
    // The box moved while the label keeps turning: the window follows.
    box->SetLocalPosition(0, 300);
    o->SetLocalRotation(-20.f);
    Frame();
    // The box's new centre is 640 + 300 = 940 down.
    const rt::Color moved = At(360, 940);
    EXPECT_TRUE(moved.g > 0.9f && moved.r < 0.1f);
}

TEST_P(WindowedWidgetTree, AWheelOfTurnedLabelsTurningEveryFrameIsDrawn) {
    rendertest::AddBox(runtime, "Box", nullptr, 0, -500, 200, 100, {0, 1, 0, 1});
    rt::GameObject* wheel = runtime.CreateObject("Wheel");
    wheel->SetSize(500, 500);
    wheel->AddComponent<rt::Sprite>("Circle")->SetColor({0, 0, 0.6f, 1});
    rendertest::AddLabelWheel(runtime, wheel);
    for (int frame = 0; frame < 60; ++frame) {
        // Sixty frames reach -660 degrees, so angles past a full turn are drawn as well.
        wheel->SetLocalRotation(-11.f * float(frame + 1));
        Frame();
        // The box is centred at 640 - 500 = 140 and ends at 190, well above the wheel, whose top
        // is at 390. The wheel never covers this point.
        const rt::Color c = At(360, 140);
        ASSERT_TRUE(c.g > 0.9f && c.r < 0.1f) << "frame " << frame << ": the box is not in the window";
        ASSERT_GT(GoldPoints(60, 660, 340, 940), 100)
            << "frame " << frame << ": the wheel's labels are not in the window";
    }
}

// The GL driver of the offscreen display is not built for the sanitizers, which stop on its own
// allocations; under them only the software renderer is tried.
#if defined(__SANITIZE_ADDRESS__)
const auto kRenderers = testing::Values(false);
#else
// The value is what GetParam returns: false for software, true for accelerated. SetUp skips the
// second when SDL cannot make such a renderer.
const auto kRenderers = testing::Values(false, true);
#endif
INSTANTIATE_TEST_SUITE_P(Renderers, WindowedWidgetTree, kRenderers,
                         [](const auto& info) { return info.param ? "Accelerated" : "Software"; });

}  // namespace
