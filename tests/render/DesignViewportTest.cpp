#include "render/DesignViewport.h"

#include <gtest/gtest.h>

namespace {

using rt::render::DesignViewport;

struct FitCase {
    int w, h;
    float scale, offsetX, offsetY;
};

class Fit : public testing::TestWithParam<FitCase> {};

TEST_P(Fit, ScalesToFitKeepingTheAspectAndCentres) {
    const FitCase c = GetParam();
    const DesignViewport v(c.w, c.h);
    EXPECT_NEAR(v.Scale(), c.scale, 1e-4f);
    EXPECT_NEAR(v.OffsetX(), c.offsetX, 1e-3f);
    EXPECT_NEAR(v.OffsetY(), c.offsetY, 1e-3f);
    // The design area touches two opposite edges and stays inside the window.
    const rt::Rect a = v.Area();
    EXPECT_GE(a.x, -1e-3f);
    EXPECT_GE(a.y, -1e-3f);
    EXPECT_LE(a.x + a.w, float(c.w) + 1e-3f);
    EXPECT_LE(a.y + a.h, float(c.h) + 1e-3f);
    EXPECT_TRUE(std::abs(a.w - float(c.w)) < 1e-2f || std::abs(a.h - float(c.h)) < 1e-2f);
}

TEST_P(Fit, PointsGoBackToWhereTheyCameFrom) {
    const FitCase c = GetParam();
    const DesignViewport v(c.w, c.h);
    for (rt::Vec2 p : {rt::Vec2{0, 0}, rt::Vec2{360, 640}, rt::Vec2{719, 1279}, rt::Vec2{12.5f, 1000.25f}}) {
        const rt::Vec2 back = v.ToDesign(v.ToWindow(p));
        EXPECT_NEAR(back.x, p.x, 1e-2f);
        EXPECT_NEAR(back.y, p.y, 1e-2f);
    }
    // The window's centre is the design centre.
    const rt::Vec2 centre = v.ToDesign({float(c.w) / 2, float(c.h) / 2});
    EXPECT_NEAR(centre.x, 360.f, 1e-2f);
    EXPECT_NEAR(centre.y, 640.f, 1e-2f);
}

INSTANTIATE_TEST_SUITE_P(
    WindowSizes, Fit,
    testing::Values(FitCase{720, 1280, 1.f, 0, 0},           // the design size itself
                    FitCase{360, 640, 0.5f, 0, 0},           // same aspect, smaller
                    FitCase{1440, 2560, 2.f, 0, 0},          // same aspect, larger
                    FitCase{1280, 720, 0.5625f, 437.5f, 0},  // landscape: bars left and right
                    FitCase{720, 1600, 1.f, 0, 160},         // a tall phone: bars above and below
                    FitCase{1000, 1280, 1.f, 140, 0},        // wider than 9:16
                    FitCase{540, 960, 0.75f, 0, 0},          // the default window
                    FitCase{1, 1, 1.f / 1280.f, 0.21875f, 0}));

TEST(DesignViewport, LetterboxPointsAreOutsideTheDesignArea) {
    const DesignViewport v(1280, 720);
    EXPECT_FALSE(v.Covers({100, 360}));
    EXPECT_TRUE(v.Covers({640, 360}));
    EXPECT_LT(v.ToDesign({100, 360}).x, 0.f);
    const rt::Rect r = v.ToWindow(rt::Rect{0, 0, 720, 1280});
    EXPECT_NEAR(r.x, 437.5f, 1e-3f);
    EXPECT_NEAR(r.w, 405.f, 1e-3f);
}

}  // namespace
