// The runtime's widget tree drawn through the SDL renderer into a surface: what a scene builds is
// what lands on the pixels.
#include <gtest/gtest.h>

#include <memory>

#include "render/SdlRenderer.h"
#include "runtime/Label.h"
#include "runtime/Runtime.h"
#include "runtime/Sprite.h"
#include "runtime/services/ServiceFactory.h"

namespace {

class WidgetTree : public testing::Test {
protected:
    WidgetTree() : runtime(rt::MakeTestServices()) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(surface);
        runtime.SetRenderer(std::make_unique<rt::render::SdlRenderer>(sdl));
    }
    ~WidgetTree() override {
        runtime.SetRenderer(nullptr);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    // The colour at a design point (the surface is half the design size).
    rt::Color At(float x, float y) const {
        const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + int(y / 2) * surface->pitch;
        const std::uint32_t v = reinterpret_cast<const std::uint32_t*>(row)[int(x / 2)];
        return {float((v >> 16) & 255) / 255.f, float((v >> 8) & 255) / 255.f, float(v & 255) / 255.f, 1};
    }
    rt::GameObject* Box(const char* name, rt::GameObject* parent, float x, float y, float w, float h,
                        rt::Color tint) {
        rt::GameObject* o = runtime.CreateObject(name, parent);
        o->SetLocalPosition(x, y);
        o->SetSize(w, h);
        o->AddComponent<rt::Sprite>("Rect")->SetColor(tint);
        return o;
    }
    static bool Near(rt::Color a, rt::Color b) {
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
    Box("Child", panel, 100, 0, 100, 100, green)->GetComponent<rt::Sprite>()->SetDepth(1);
    rt::GameObject* hidden = Box("Hidden", nullptr, 0, 300, 200, 200, blue);
    hidden->SetActive(false);
    runtime.Step(1.f / 60.f);

    EXPECT_TRUE(Near(At(200, 340), red));    // the panel, left of its child
    EXPECT_TRUE(Near(At(460, 340), green));  // the child, 100 to the right of the panel's centre
    EXPECT_FALSE(Near(At(360, 940), blue));  // inactive: not drawn
    hidden->SetActive(true);
    runtime.Step(1.f / 60.f);
    EXPECT_TRUE(Near(At(360, 940), blue));
    // Moving the parent moves the child with it.
    panel->SetLocalPosition(0, 0);
    runtime.Step(1.f / 60.f);
    EXPECT_TRUE(Near(At(460, 640), green));
}

TEST_F(WidgetTree, ALabelPrintsItsTextInItsColour) {
    rt::GameObject* o = runtime.CreateObject("Title");
    o->SetSize(600, 80);
    auto* label = o->AddComponent<rt::Label>("Dorvani", 48);
    label->SetColor({1, 0.8f, 0, 1});
    runtime.Step(1.f / 60.f);
    int lit = 0;
    for (float y = 600; y < 680; y += 2)
        for (float x = 60; x < 660; x += 2) {
            const rt::Color c = At(x, y);
            lit += c.r > 0.85f && c.g > 0.65f && c.b < 0.3f;
        }
    EXPECT_GT(lit, 100);
}

TEST_F(WidgetTree, ATurnedLabelIsDrawnAndTheRestOfTheFrameWithIt) {
    const rt::Color green{0, 1, 0, 1};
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
    int lit = 0;
    for (float y = 520; y < 760; y += 2)
        for (float x = 200; x < 520; x += 2) {
            const rt::Color c = At(x, y);
            lit += c.r > 0.85f && c.g > 0.65f && c.b < 0.3f;
        }
    EXPECT_GT(lit, 50);
}

}  // namespace
