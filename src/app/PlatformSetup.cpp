#include "app/PlatformSetup.h"

#include <variant>

#include "match_ui/MatchExit.h"
#include "network/MainMessageHandler.h"
#include "platform/FileSocialKit.h"
#include "platform/GoogleADMobManager.h"
#include "platform/GoogleADMobManager_Interstitial.h"
#include "platform/GoogleADMobManager_Reward.h"
#include "platform/PlatformKits.h"
#include "platform/ShareUsingManger.h"
#include "platform/SocialArchieveManager.h"
#include "platform/SocialServiceManager.h"
#include "runtime/Routine.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/IBaseScene.h"
#include "shell/MainUserDataInfo.h"
#include "shell/SceneControlManager.h"

namespace PlatformSetup {
namespace {

// Waits for the first scene to settle, then opens the screen asked for.
class DevelopmentScreen : public rt::Component {
public:
    std::string what;
    int wins = 0;

protected:
    void Start() override { StartRoutine(Open()); }

private:
    rt::Routine Open() {
        // On the lobby or a match: the login scene's popups would go with its scene.
        co_await rt::Until{[] {
            const SCENE_TYPE scene = SceneControlManager::Get().CurrentSceneType();
            return scene == SCENE_TYPE::Scene_Lobby || IBaseScene::IsStageScene(scene);
        }};
        for (int k = 0; k < 4; ++k) co_await rt::NextFrame{};
        if (what == "house-video") {
            if (auto* reward = GoogleADMobManager_Reward::Get())
                reward->ShowVideo(REWARDVIDEOTYPE::DAILY_DOULE);
        } else if (what == "interstitial") {
            if (auto* interstitial = GoogleADMobManager_Interstitial::Get()) interstitial->ShowInterstitial();
        } else if (what == "exit") {
            MatchExit::RequestExitPopup();
        } else if (what == "share") {
            ShareUsingManger::Get().ShareRoomCode("Ann", 1234);
        } else if (what == "achievements" || what == "leaderboard") {
            // Without a signed-in account (a match window): a local user with these wins.
            if (MainUserDataInfo* user = MainUserDataInfo::Get(); user && user->m_basicInfo.iUid == 0) {
                user->m_basicInfo.iUid = 1;
                user->m_basicInfo.szNickname = "Player 1";
                user->iWinCount = wins;
                user->iWinCountAI = wins;
            }
            SocialServiceManager::Get().Authenticate([](bool ok) {
                if (ok) SocialArchieveManager::Get().LoadArchievement();
            });
            SocialArchieveManager::Get().CheckUpload_VsPlayer();
            SocialArchieveManager::Get().CheckUpload_VsAI();
            SocialServiceManager::Get().ReportScore(wins * 10);
            if (what == "achievements")
                SocialServiceManager::Get().ShowArchievUI();
            else
                SocialServiceManager::Get().ShowLeaderboardUI();
        }
    }
};

}  // namespace

std::string CheckSocialKitFile(const std::string& path) {
    auto kit = platform::FileSocialKit::FromFile(path);
    if (auto* error = std::get_if<std::string>(&kit)) return *error;
    return "";
}

void AddPlatformObjects(rt::Runtime& runtime, rt::GameObject& manager, const std::string& socialKitFile) {
    (void)runtime;
    if (!manager.GetComponent<MainMessageHandler>()) manager.AddComponent<MainMessageHandler>();
    GoogleADMobManager::AddComponents(manager);
    if (socialKitFile.empty()) return;
    auto kit = platform::FileSocialKit::FromFile(socialKitFile);
    if (auto* error = std::get_if<std::string>(&kit)) {
        DebugUtil::Error("--social-kit: {0}", *error);
        return;
    }
    PlatformKits::Get().SetSocial(
        std::make_unique<platform::FileSocialKit>(std::move(std::get<platform::FileSocialKit>(kit))));
}

void ShowDevelopmentScreen(rt::Runtime& runtime, const std::string& what, int wins) {
    if (what.empty()) return;
    rt::GameObject* holder = runtime.CreateObject("DevelopmentScreen");
    runtime.DontDestroyOnLoad(holder);
    auto* screen = holder->AddComponent<DevelopmentScreen>();
    screen->what = what;
    screen->wins = wins;
}

}  // namespace PlatformSetup
