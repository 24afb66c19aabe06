#pragma once
// `dorvani --scene Scene_Stage_4player|Scene_Stage_5player|Scene_Stage_6player --game-type AI|Local
//  --seats N [--autoplay] [--seed S] [--frames K --screenshot FILE.png]`: one match in a window,
// straight into the match scene, for developing the match screen. Leaving the match quits while
// the build has no lobby. With frames it draws K frames at 1/60 s, writes the last as a PNG and
// exits (works on SDL's offscreen driver and under Xvfb).
//
// RunWindowedMatch is defined in this header, where the renderer's headers can be seen: the window
// comes from the renderer, which the executable links and the application library does not.
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/IngameVariables.h"
#include "match_ui/RoomManager.h"
#include "runtime/Runtime.h"
#include "runtime/services/DataDirectory.h"
#include "runtime/services/ServiceFactory.h"
#include "runtime/services/StdRandom.h"
#include "shell/BuildPlatform.h"
#include "shell/SystemLanguage.h"

struct WindowedMatchOptions {
    std::string scene;  // empty: the scene for the seat count
    IngameVariables::GameType gameType = IngameVariables::GameType::Local;
    int seats = 4;
    bool autoplay = false;  // the computer plays every seat (demonstrations, screenshots)
    std::optional<std::uint64_t> seed;
    int frames = 0;
    std::string screenshot;
    bool paced = false;                               // counted frames follow the clock
    std::optional<std::pair<int, int>> windowSize;    // the window's first size; none: the default
    std::string renderer = "auto";                    // auto, software or gpu (the window's renderer)
    std::filesystem::path dataDir;                    // empty: the user's data folder
    BuildPlatform platform = BuildPlatform::Desktop;  // the kind of build the run behaves as
    std::vector<std::string> names;  // Local seats' names in seat order; missing ones are defaults
    PLAYER_COLOR colour =
        PLAYER_COLOR::BLUE;     // the user's colour against the computer, the first seat's in a Local match
    std::string socialKitFile;  // a file-backed social network (tests, demonstrations)
    std::string show;           // a development screen to open over the match (PlatformSetup::ShowNames)
    int wins = 0;               // with show: the local user's win counts
    std::optional<SystemLanguage> language;  // the display language (stored); none: the stored one
};

// The empty text when the options can be played, else why not.
std::string CheckWindowedMatchOptions(const WindowedMatchOptions& options);
// The persistent objects of the run (application, status configuration, options, tables, texts,
// sound, with the stored sound options applied), the local user and the match scenes with their
// screen; then the match is set up and its scene asked for.
void PrepareWindowedMatch(rt::Runtime& runtime, const WindowedMatchOptions& options);

#if __has_include(<SDL.h>)
#include "app/WindowRun.h"

// 0 on a normal end, 2 for options it cannot play, 1 when no window could be made or the
// screenshot could not be written.
inline int RunWindowedMatch(const WindowedMatchOptions& options) {
    if (const std::string why = CheckWindowedMatchOptions(options); !why.empty()) {
        std::cerr << "dorvani: " << why << '\n';
        return 2;
    }
    rt::Services services = rt::MakeDesktopServices(rt::DataDirectory(options.dataDir));
    if (options.seed) services.random = std::make_unique<rt::StdRandom>(*options.seed);
    return RunInWindow(options, std::move(services),
                       [&](rt::Runtime& runtime) { PrepareWindowedMatch(runtime, options); });
}
#endif
