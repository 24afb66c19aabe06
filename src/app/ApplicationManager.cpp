#include "app/ApplicationManager.h"

#include "match_ui/MatchExit.h"
#include "platform/PlatformConfig.h"
#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"
#include "ui/UIPopupHandler.h"

ApplicationManager* ApplicationManager::Get() {
    return rt::TaggedComponent<ApplicationManager>(SW_TAG::MANAGER);
}

void ApplicationManager::Awake() {
    // The update prompt's store page: the build's configured link (Config/Platform).
    if (m_storeUrl.empty()) m_storeUrl = PlatformConfig::Loaded().storeUrl;
    if (rt::IScreen* screen = GetRuntime().GetServices().screen.get()) {
        screen->SetNeverSleep(true);
        screen->SetTargetFrameRate(TargetFrameRate);
    }
}

void ApplicationManager::Start() {
    rt::Component::StartRoutine(StartRoutine());
}

rt::Routine ApplicationManager::StartRoutine() {
    co_await rt::EndOfFrame{};
    rt::IScreen* screen = GetRuntime().GetServices().screen.get();
    const int width = screen ? screen->Width() : int(rt::Runtime::DesignWidth);
    const int height = screen ? screen->Height() : int(rt::Runtime::DesignHeight);
    // Only a zero is filled in, so a size already recorded is not replaced by the scaled one.
    if (m_originScreenWidth == 0) m_originScreenWidth = width;
    if (m_originScreenHeight == 0) m_originScreenHeight = height;
    if ((Util::IsAndroid() || Util::IsIOS()) && screen && m_originScreenHeight > 0) {
        // A phone always renders 1280 pixels high, keeping the first frame's aspect.
        const float ratio = float(PhoneHeight) / float(m_originScreenHeight);
        // A 1440 by 2560 screen has a ratio of 0.5 and renders at 720 by 1280.
        screen->SetResolution(int(float(m_originScreenWidth) * ratio), PhoneHeight, true);
        for (int i = 0; i < 3; ++i) co_await rt::EndOfFrame{};
    }
}

void ApplicationManager::LateUpdate() {
    if (rt::Input::BackKeyDown()) RemovePopUp();
}

void ApplicationManager::ApplicationQuit() {
    MatchExit::ApplicationQuit();
}

void ApplicationManager::GoToStoreForUpdate() {
    if ((Util::IsAndroid() || Util::IsIOS()) && !m_storeUrl.empty()) {
        if (rt::IDevice* device = GetRuntime().Device()) device->OpenURL(m_storeUrl);
    }
    // Quitting follows whether or not a store page could be opened.
    ApplicationQuit();
}

// The match screen asks the same of the application without reaching for its object.
void ApplicationManager::RequestExitPopup() {
    MatchExit::RequestExitPopup();
}

void ApplicationManager::StageGotoLobby() {
    MatchExit::StageGotoLobby();
}

void ApplicationManager::RemovePopUp() {
    UIPopupHandler* popups = UIPopupHandler::Get();
    if (popups && popups->CloseLastPopup()) return;
    // A popup that waits for its own answer keeps the screen: no exit question beneath it.
    if (popups && !popups->OpenPopups().empty()) return;
    // Reached when no popup is open, or when there is no popup handler at all.
    RequestExitPopup();
}
