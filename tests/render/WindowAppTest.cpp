/*
 * Runs the window's whole loop on SDL's offscreen driver for a fixed number of frames, then checks
 * the exit code, the state left in the runtime and the PNG of the last frame. Each test sets the
 * driver variable, fills in the options, builds a WindowApp from them and passes a runtime to Run.
 * Run returns 0 on success and 1 when the screenshot cannot be written. The pictures go to the
 * temporary directory with the process id in their names, so test processes running side by side
 * do not share a file.
 */
#include "render/WindowApp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "RenderTestScene.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Label.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/services/PictureCodec.h"
#include "runtime/services/ServiceFactory.h"

namespace {

rt::Picture ReadPng(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    // The empty braces are the end-of-stream iterator, so this reads the whole file. A file that
    // cannot be opened gives no bytes.
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file), {}};
    return rt::PictureCodec::DecodePng(bytes);
}

TEST(WindowApp, DrawsTheGivenFramesOffscreenAndWritesTheLastAsPng) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto path =
        std::filesystem::temp_directory_path() / ("dorvani_window_" + std::to_string(::getpid()) + ".png");
    // A picture left by an earlier run must not pass for the one written now.
    std::filesystem::remove(path);
    rt::Runtime runtime(rt::MakeTestServices());
    rt::render::WindowOptions options;
    options.width = 270;
    options.height = 480;
    options.frames = 3;
    options.screenshot = path.string();
    rt::render::WindowApp window(options);
    ASSERT_EQ(window.Run(runtime), 0);
    EXPECT_EQ(runtime.FrameCount(), 3u);
    // Three frames give exactly 3/60 = 0.05 seconds, so time advances by a fixed step and not by
    // the wall clock.
    EXPECT_FLOAT_EQ(runtime.Time(), 3.f / 60.f);
    EXPECT_EQ(runtime.Renderer(), nullptr);  // handed back on return
    ASSERT_NE(runtime.Screen(), nullptr);    // the window put its screen in
    EXPECT_EQ(runtime.Screen()->Width(), 270);

    const rt::Picture shot = ReadPng(path);
    ASSERT_EQ(shot.width, 270);
    ASSERT_EQ(shot.height, 480);
    // The middle of the screen is the navy background.
    const std::size_t mid = (std::size_t(240) * 270 + 135) * 3;
    // mid is (240 * 270 + 135) * 3 = 194805, the pixel's red byte; green and blue follow it.
    EXPECT_NEAR(shot.rgb[mid + 0], 0x1B, 6);
    EXPECT_NEAR(shot.rgb[mid + 1], 0x2A, 6);
    EXPECT_NEAR(shot.rgb[mid + 2], 0x49, 6);
    std::filesystem::remove(path);
}

TEST(WindowApp, TheScreenAskedForBeforeTheWindowOpensIsTheWindowsSize) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto path =
        std::filesystem::temp_directory_path() / ("dorvani_screen_" + std::to_string(::getpid()) + ".png");
    rt::render::WindowOptions options;
    options.frames = 2;
    options.screenshot = path.string();
    rt::render::WindowApp window(options);
    rt::Services services = rt::MakeTestServices();
    // The window makes the screen before it opens, so game code can set a resolution on it first.
    // Run must then open at 300 by 500, though the options name no size.
    services.screen = window.CreateScreen();
    rt::Runtime runtime(std::move(services));
    runtime.Screen()->SetResolution(300, 500, false);
    runtime.Screen()->SetTargetFrameRate(60);
    runtime.Screen()->SetNeverSleep(true);
    ASSERT_EQ(window.Run(runtime), 0);
    EXPECT_EQ(runtime.Screen()->Width(), 300);
    EXPECT_EQ(runtime.Screen()->Height(), 500);
    const rt::Picture shot = ReadPng(path);
    EXPECT_EQ(shot.width, 300);
    EXPECT_EQ(shot.height, 500);
    std::filesystem::remove(path);
}

TEST(WindowApp, AScreenshotThatCannotBeWrittenFailsTheRun) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    rt::Runtime runtime(rt::MakeTestServices());
    rt::render::WindowOptions options;
    options.frames = 1;
    // The directory does not exist, so the file cannot be created and the run must report it.
    options.screenshot = "/nonexistent/dir/shot.png";
    rt::render::WindowApp window(options);
    EXPECT_EQ(window.Run(runtime), 1);
}

// Turns its object a little every frame, as the spin wheel turns its face.
class Turner : public rt::Component {
public:
    // Adds to the current angle, so 40 frames turn it by 280 degrees.
    void Update() override { GetGameObject().SetLocalRotation(GetGameObject().LocalRotation() + 7.f); }
};

TEST(WindowApp, ALabelTurningEveryFrameIsInTheLastFrameWithTheRest) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const auto path =
        std::filesystem::temp_directory_path() / ("dorvani_turned_" + std::to_string(::getpid()) + ".png");
    std::filesystem::remove(path);
    rt::Runtime runtime(rt::MakeTestServices());
    rendertest::AddBox(runtime, "Box", nullptr, 0, -400, 200, 100, {0, 1, 0, 1});
    rt::GameObject* wheel = runtime.CreateObject("Wheel");
    // The wheel gets no sprite of its own here, so only its labels show.
    wheel->SetSize(10, 10);
    wheel->AddComponent<Turner>();
    rendertest::AddLabelWheel(runtime, wheel);
    rt::render::WindowOptions options;
    options.frames = 40;
    options.screenshot = path.string();
    rt::render::WindowApp window(options);
    ASSERT_EQ(window.Run(runtime), 0);

    const rt::Picture shot = ReadPng(path);
    // The options name no size, so this is the default: 540 pixels for 720 design units, or 0.75
    // pixels per unit.
    ASSERT_EQ(shot.width, 540);
    ASSERT_EQ(shot.height, 960);
    // Points at the red byte of a pixel, three bytes per pixel. There is no bounds check, so x
    // must stay below 540 and y below 960.
    const auto at = [&](int x, int y) { return &shot.rgb[(std::size_t(y) * 540 + std::size_t(x)) * 3]; };
    // The box, 400 design units (300 pixels) above the middle.
    EXPECT_GT(at(270, 180)[1], 230);
    EXPECT_LT(at(270, 180)[0], 25);
    int lit = 0;
    // A square of 480 pixels around the middle (270, 480). The box ends near y 218, outside it.
    for (int y = 240; y < 720; ++y)
        for (int x = 30; x < 510; ++x) {
            const std::uint8_t* c = at(x, y);
            // Counts gold pixels: high red, fairly high green, little blue. The margins let
            // slightly blended pixels count too.
            lit += c[0] > 215 && c[1] > 165 && c[2] < 80;
        }
    EXPECT_GT(lit, 200);
    std::filesystem::remove(path);
}

}  // namespace
