#include "app/ClientApp.h"

#include "app/ApplicationManager.h"
#include "app/PlatformSetup.h"
#include "app/PlayLog.h"
#include "app/PopupNetworkUI.h"
#include "lobby/ClientScenes.h"
#include "lobby/LobbyStartOptions.h"
#include "match_ui/OfflineMatch.h"
#include "network/NetworkHandler.h"
#include "shell/ConfigManager.h"
#include "shell/OptionManager.h"
#include "shell/PlatformManager.h"
#include "shell/SW_TAG.h"
#include "shell/Util.h"

void PrepareClient(rt::Runtime& runtime, const ClientOptions& options) {
    Util::SetBuildPlatform(options.platform);
    rt::GameObject* manager = runtime.CreateObject("Manager");
    manager->SetTag(std::string(SW_TAG::MANAGER));
    runtime.DontDestroyOnLoad(manager);
    auto* application = manager->AddComponent<ApplicationManager>();
    auto* config = manager->AddComponent<ConfigManager>();
    config->LoadFromFile();
    if (!options.cdnUrl.empty() && config->mLocalData) config->mLocalData->CdnUrl = options.cdnUrl;

    PopupNetworkUI::CreateNetworkObject(runtime);
    if (NetworkHandler* network = NetworkHandler::Get()) {
        network->ConnectServerInfo.m_selectServerType = options.serverType;
        if (options.channelPort > 0)
            for (ChannelInfo& entry : network->ConnectServerInfo.list_channelinfo)
                entry.port = options.channelPort;
    }
    OfflineMatch::CreateMatchObjects(runtime);
    // After the sound object, which asks the options whether effects may play.
    manager->AddComponent<OptionManager>()->Initialize();
    ClientScenes::CreateUserObject(runtime);
    if (PlatformManager* platform = PlatformManager::Get(); platform && options.language)
        platform->SetLanguageType(*options.language);
    PlatformSetup::AddPlatformObjects(runtime, *manager, options.socialKitFile);
    PlatformSetup::ShowDevelopmentScreen(runtime, options.show, options.wins);

    LoginSettings login;
    login.loadBalancerUrl = !options.loadBalancerUrl.empty() ? options.loadBalancerUrl
                            : config->mLocalData             ? config->mLocalData->CdnUrl
                                                             : std::string();
    login.playServices = options.playServices;
    login.autoSignInStoredPcId = options.autoSignInStoredPcId;
    login.goToStoreForUpdate = [] {
        if (ApplicationManager* app = ApplicationManager::Get()) app->GoToStoreForUpdate();
    };
    (void)application;
    ClientScenes::Register(runtime, std::move(login));
    if (!options.openPopup.empty())
        if (auto type = EnumUtil::Parse<POPUP_TYPE>(options.openPopup))
            LobbyStartOptions::Get().openPopup = *type;
    if (options.logPlay) {
        rt::GameObject* log = runtime.CreateObject("PlayLog");
        runtime.DontDestroyOnLoad(log);
        log->AddComponent<PlayLog>();
    }
    runtime.LoadScene("Scene_Init");
}
