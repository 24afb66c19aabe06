#include "app/WindowedMatch.h"

#include <vector>

#include "app/ApplicationManager.h"
#include "app/PlatformSetup.h"
#include "engine/IngameManager.h"
#include "match_ui/OfflineMatch.h"
#include "match_ui/RoomManager.h"
#include "platform/GoogleADMobManager.h"
#include "shell/ConfigManager.h"
#include "shell/EnumUtil.h"
#include "shell/IBaseScene.h"
#include "shell/LocalizeManager.h"
#include "shell/MainUserDataInfo.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "shell/SCENE_TYPE.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"

std::string CheckWindowedMatchOptions(const WindowedMatchOptions& o) {
    using IngameVariables::GameType;
    if (o.gameType != GameType::AI && o.gameType != GameType::Local)
        return "only AI and Local matches can be played without a server";
    if (o.seats < 2 || o.seats > 6) return "a match has 2 to 6 seats";
    if (o.gameType == GameType::AI && o.seats != 2 && o.seats != 4)
        return "a match against the computer has 2 or 4 seats";
    if (!o.scene.empty()) {
        const auto type = EnumUtil::Parse<SCENE_TYPE>(o.scene);
        if (!type || !IBaseScene::IsStageScene(*type))
            return "--scene must be Scene_Stage_4player, _5player or _6player";
        const std::string_view wanted = IngameManager::SceneNameForSeats(o.seats);
        if (o.scene != wanted)
            return o.scene + " does not seat " + std::to_string(o.seats) + " players; " +
                   std::string(wanted) + " does";
    }
    if (o.frames < 0) return "--frames must not be negative";
    if (!o.screenshot.empty() && o.frames == 0) return "--screenshot needs --frames";
    return "";
}

void PrepareWindowedMatch(rt::Runtime& runtime, const WindowedMatchOptions& options) {
    Util::SetBuildPlatform(options.platform);
    rt::GameObject* manager = runtime.CreateObject("Manager");
    manager->SetTag(std::string(SW_TAG::MANAGER));
    runtime.DontDestroyOnLoad(manager);
    manager->AddComponent<ApplicationManager>();
    manager->AddComponent<ConfigManager>();
    OfflineMatch::CreateMatchObjects(runtime);
    // After the sound object, which asks the options whether effects may play.
    manager->AddComponent<OptionManager>()->Initialize();
    // The local user, whom the adapters read (free videos, wins, the account).
    rt::GameObject* info = runtime.CreateObject("game_info");
    info->SetTag(std::string(SW_TAG::GAME_INFO));
    runtime.DontDestroyOnLoad(info);
    info->AddComponent<MainUserDataInfo>();
    auto* platform = info->AddComponent<PlatformManager>();
    if (options.language) platform->SetLanguageType(*options.language);
    if (LocalizeManager* texts = LocalizeManager::Get())
        texts->SetLanguageQuery([] {
            const PlatformManager* p = PlatformManager::Get();
            return p ? p->GetLanguageType() : SystemLanguage::English;
        });
    PlatformSetup::AddPlatformObjects(runtime, *manager, options.socialKitFile);
    // No sign-in comes first here: the adverts are set up at once.
    if (GoogleADMobManager* ads = GoogleADMobManager::Get()) ads->InitADMob();
    PlatformSetup::ShowDevelopmentScreen(runtime, options.show, options.wins);

    const USER_INFO_RECORD& me = RoomManager::Get().m_myInfo;
    if (options.gameType == IngameVariables::GameType::AI) {
        RoomManager::Get().m_maxPlayer = static_cast<std::uint8_t>(options.seats);
        RoomManager::Get().m_playerColor = options.colour;
        OfflineMatch::StartAI(options.seats, me, options.autoplay);
        return;
    }
    std::vector<USER_INFO_RECORD> players;
    for (int k = 0; k < options.seats; ++k) {
        USER_INFO_RECORD r;
        r.iUid = k;
        r.szNickname = k == 0 ? me.szNickname : "Player " + std::to_string(k + 1);
        if (std::size_t(k) < options.names.size()) r.szNickname = options.names[std::size_t(k)];
        players.push_back(r);
    }
    OfflineMatch::StartLocal(players, options.autoplay, options.colour);
}
