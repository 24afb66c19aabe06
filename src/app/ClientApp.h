#pragma once
// `dorvani` without --scene: the whole client from start-up through patch and sign-in to the
// lobby. The runtime's objects are made by PrepareClient, which tests call on a runtime without
// a window; RunClient opens the window around it.
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "lobby/LoginSettings.h"
#include "network/ServerInfo.h"
#include "runtime/Runtime.h"
#include "runtime/services/DataDirectory.h"
#include "runtime/services/ServiceFactory.h"
#include "shell/BuildPlatform.h"
#include "shell/SystemLanguage.h"

struct ClientOptions {
    std::filesystem::path dataDir;  // empty: the user's data folder
    // The content server of the status file ("http://host:port"); empty: the packaged one.
    std::string cdnUrl;
    // The live-server lookup's endpoint; empty: the content server's.
    std::string loadBalancerUrl;
    SERVERTYPE serverType = SERVERTYPE::Dev;
    int channelPort = 0;  // 0: the build's channel port
    BuildPlatform platform = BuildPlatform::Desktop;
    std::shared_ptr<IPlayServicesAuth> playServices;
    bool autoSignInStoredPcId = true;
    int frames = 0;
    std::string screenshot;
    std::string socialKitFile;  // a file-backed social network (tests, demonstrations)
    std::string show;           // a development screen to open (PlatformSetup::ShowNames)
    int wins = 0;               // with show: the local user's win counts
    // Development: the popup (a POPUP_TYPE name) to open once the lobby is reached.
    std::string openPopup;
    // Development: print what the user can act on (PlayLog) for scripts driving the window.
    bool logPlay = false;
    // The display language, stored as the options' choice; none: the stored one.
    std::optional<SystemLanguage> language;

    bool paced = false;                             // counted frames follow the clock
    std::optional<std::pair<int, int>> windowSize;  // the window's first size; none: the default
    std::string renderer = "auto";                  // auto, software or gpu (the window's renderer)
};

// The persistent objects (application, status configuration, options, network, tables, texts,
// sound, the user model) and every scene; then the start-up scene is asked for.
void PrepareClient(rt::Runtime& runtime, const ClientOptions& options);

#if __has_include(<SDL.h>)
#include "app/WindowRun.h"

inline int RunClient(const ClientOptions& options) {
    return RunInWindow(options, rt::MakeDesktopServices(rt::DataDirectory(options.dataDir)),
                       [&](rt::Runtime& runtime) { PrepareClient(runtime, options); });
}
#endif
