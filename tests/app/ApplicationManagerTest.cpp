/*
 * Runs the application manager in a test runtime and checks how it sizes the screen, answers the
 * back key, leaves a match and quits. The screen tests inject a screen of fixed size, step a few
 * frames and read the result back. The back key tests share a fixture with a real popup layer
 * holding two minimal popups, and each press is followed by one frame so that the manager can
 * react.
 */
#include <gtest/gtest.h>

#include "app/ApplicationManager.h"
#include "runtime/IScreen.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/IBaseScene.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"
#include "ui/PopupLayer.h"
#include "ui/UIPopupHandler.h"

namespace {

constexpr float Dt = 1.f / 60;

// A popup with no view whose kind is chosen at construction, so one class can stand in for each
// kind the registry is asked for.
class KindPopup : public IUIPopup {
public:
    explicit KindPopup(POPUP_TYPE type) : m_type(type) {}
    POPUP_TYPE GetPopupType() override { return m_type; }

private:
    POPUP_TYPE m_type;
};

// Counts the leave requests instead of changing scene, which lets a test tell one request from
// none or several.
class StageScene : public IBaseScene {
public:
    SCENE_TYPE GetSceneType() override { return SCENE_TYPE::Scene_Stage_4player; }
    void RequestLeaveToLobby() override { ++leaves; }
    int leaves = 0;
};

// Only the screen differs from the standard test services. It has to be replaced before the
// runtime is built, as the services are handed over to it.
rt::Services ServicesWithScreen(int width, int height) {
    rt::Services services = rt::MakeTestServices();
    services.screen = std::make_unique<rt::FixedScreen>(width, height);
    return services;
}

struct PhoneCase {
    int width, height;
    // The expected width at a height of 1280, with the fraction cut off: 1080 x 2340 gives 1280 *
    // 1080 / 2340 = 590.7, so 590, and 720 x 1440 gives exactly 640.
    int wantWidth;
};

class PhoneScreen : public testing::TestWithParam<PhoneCase> {};

TEST_P(PhoneScreen, RendersAPhone1280HighKeepingTheFirstFramesAspect) {
    rt::Runtime runtime{ServicesWithScreen(GetParam().width, GetParam().height)};
    Util::SetBuildPlatform(BuildPlatform::Android);
    auto* app = runtime.CreateObject("Manager")->AddComponent<ApplicationManager>();
    for (int i = 0; i < 5; ++i) runtime.Step(Dt);

    const rt::IScreen& screen = *runtime.GetServices().screen;
    // The origin fields must still hold the first size after several frames, although the screen
    // itself has been resized by then.
    EXPECT_EQ(app->m_originScreenWidth, GetParam().width);
    EXPECT_EQ(app->m_originScreenHeight, GetParam().height);
    EXPECT_EQ(screen.Width(), GetParam().wantWidth);
    EXPECT_EQ(screen.Height(), 1280);
    EXPECT_TRUE(screen.FullScreen());
    EXPECT_EQ(screen.TargetFrameRate(), 60);
}

// The last case already has the target height, so its size must come out unchanged.
INSTANTIATE_TEST_SUITE_P(Sizes, PhoneScreen,
                         testing::Values(PhoneCase{720, 1440, 640}, PhoneCase{1080, 2340, 590},
                                         PhoneCase{720, 1280, 720}));

// Neither side is a phone's target size, so a resize to a height of 1280 would show up here.
TEST(DesktopScreen, IsLeftAsItIs) {
    rt::Runtime runtime{ServicesWithScreen(900, 1000)};
    runtime.CreateObject("Manager")->AddComponent<ApplicationManager>();
    for (int i = 0; i < 5; ++i) runtime.Step(Dt);
    EXPECT_EQ(runtime.GetServices().screen->Width(), 900);
    EXPECT_EQ(runtime.GetServices().screen->Height(), 1000);
}

class BackKey : public testing::Test {
protected:
    // Both popups are hidden and registered but not opened, so a test starts with an empty open
    // list. The single step gives the manager a frame before any key arrives.
    BackKey() {
        rt::GameObject* manager = runtime.CreateObject("Manager");
        manager->SetTag(std::string(SW_TAG::MANAGER));
        app = manager->AddComponent<ApplicationManager>();
        PopupLayer layer = PopupLayer::Create(runtime);
        popups = layer.popups;
        for (POPUP_TYPE type : {POPUP_TYPE::EXITGAME_AD, POPUP_TYPE::OPTION}) {
            rt::GameObject* view = runtime.CreateObject(std::string(EnumUtil::Name(type)), layer.root);
            view->SetActive(false);
            popups->AddPopup(view->AddComponent<KindPopup>(type));
        }
        runtime.Step(Dt);
    }
    void PressBack() {
        // The key is only put into the input here; the step that follows lets the manager see it.
        runtime.GetInput().BackKey();
        runtime.Step(Dt);
    }

    // Owns the objects that the two raw pointers below refer to, so they stay usable for the
    // length of a test.
    rt::Runtime runtime{rt::MakeTestServices()};
    ApplicationManager* app = nullptr;
    UIPopupHandler* popups = nullptr;
};

TEST_F(BackKey, ClosesTheOpenPopupOnlyThenOpensTheExitQuestion) {
    popups->OpenPopup(POPUP_TYPE::OPTION);
    PressBack();
    EXPECT_EQ(popups->GetOpenPopup(POPUP_TYPE::OPTION), nullptr);
    // One press must do one thing: closing the option popup may not also bring up the exit
    // question.
    EXPECT_EQ(popups->GetOpenPopup(POPUP_TYPE::EXITGAME_AD), nullptr);

    // With nothing left open, the same key now leads to the exit popup.
    PressBack();
    EXPECT_NE(popups->GetOpenPopup(POPUP_TYPE::EXITGAME_AD), nullptr);
}

TEST_F(BackKey, StageGotoLobbyAsksOnlyAMatchSceneToLeave) {
    rt::GameObject* sceneObject = runtime.CreateObject("Scene");
    // The scene object carries the scene tag, as the manager object in the fixture carries its
    // own.
    sceneObject->SetTag(std::string(SW_TAG::SCENE));
    auto* stage = sceneObject->AddComponent<StageScene>();
    app->StageGotoLobby();
    EXPECT_EQ(stage->leaves, 1);
}

TEST_F(BackKey, QuittingGoesThroughTheDevice) {
    app->ApplicationQuit();
    EXPECT_TRUE(runtime.Device()->QuitRequested());
}

}  // namespace
