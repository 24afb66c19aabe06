// dorvani: the desktop client.
//
//   dorvani                                  start-up, sign-in and the lobby in a window
//   dorvani --cdn-url http://host:7180       the same against another server
//   dorvani --scene Scene_Stage_4player --game-type Local --seats 2
//   dorvani --headless --autoplay --seats 4  one whole match without a window, its events printed
//   dorvani --social-kit social.json         sign in with a social network answered from a file
//   dorvani --scene Scene_Stage_4player --game-type AI --seats 2 --show house-video --frames 90
//           --screenshot video.png           a development screen (see --help for --show)
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

#include "app/ClientApp.h"
#include "app/HeadlessMatchRunner.h"
#include "app/PlatformSetup.h"
#include "app/WindowedMatch.h"
#include "base/Log.h"
#include "render/WindowApp.h"
#include "runtime/InputField.h"
#include "shell/EnumUtil.h"
#include "shell/SystemLanguage.h"
#include "shell/Util.h"
#include "ui/POPUP_TYPE.h"

namespace {

// "720x1280" to its width and height; none for anything else or a side outside 200 to 8192.
std::optional<std::pair<int, int>> ParseWindowSize(const std::string& text) {
    int width = 0, height = 0;
    char x = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &x, &height, &rest) != 3 || (x != 'x' && x != 'X'))
        return std::nullopt;
    if (width < 200 || width > 8192 || height < 200 || height > 8192) return std::nullopt;
    return std::pair{width, height};
}

}  // namespace

int main(int argc, char** argv) {
    // The window's OpenGL probe runs as a child of this program.
    if (const char* probe = std::getenv(rt::render::WindowApp::ProbeVariable); probe && probe[0] == '1')
        return rt::render::WindowApp::PrintOpenGlRenderer();
    CLI::App cli{"Dorvani: a race board game for two to six seats"};
    bool headless = false;
    bool autoplay = false;
    int seats = 4;
    std::string gameType = "Local";
    std::optional<std::uint64_t> seed;
    std::string scene;
    int frames = 0;
    std::string screenshot;
    std::string dataDir;
    std::string platform = "Desktop";
    std::string logLevel = "warn";
    std::string colour = "BLUE";
    std::string cdnUrl;
    std::string lbUrl;
    std::string serverType = "Dev";
    int channelPort = 0;
    std::vector<std::string> names;
    std::string openPopup;

    std::string windowSize;
    bool paced = false;
    std::string renderer = "auto";
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_flag("--autoplay", autoplay, "Every seat is played by the computer");
    cli.add_option("--seats", seats, "Seats of the match (2 to 6; 2 or 4 against the computer)");
    cli.add_option("--game-type", gameType, "AI (against the computer) or Local (people sharing this device)")
        ->check(CLI::IsMember({"AI", "Local"}));
    cli.add_option("--seed", seed, "Seed of the die and the computer's choices");
    cli.add_option("--scene", scene, "Start in this match scene")
        ->check(CLI::IsMember({"Scene_Stage_4player", "Scene_Stage_5player", "Scene_Stage_6player"}));
    cli.add_option("--frames", frames, "Draw this many frames, then exit")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", screenshot, "Write the last frame drawn to this PNG file");
    cli.add_flag("--paced", paced,
                 "Counted frames also take their time on the clock (60 a second), so a server's answers "
                 "arrive between them");
    cli.add_option("--window-size", windowSize,
                   "The window's first size in pixels, WIDTHxHEIGHT (720x1280 is the design size); a size "
                   "stored by an earlier run wins unless frames are counted")
        ->check([](const std::string& text) {
            return ParseWindowSize(text) ? std::string()
                                         : std::string("expected WIDTHxHEIGHT, 200 to 8192 each");
        });
    cli.add_option("--renderer", renderer,
                   "The window's renderer: auto (the GPU's, or SDL's software renderer when OpenGL is drawn "
                   "by the processor, as llvmpipe is), software or gpu")
        ->check(CLI::IsMember({"auto", "software", "gpu"}));
    cli.add_option("--data-dir", dataDir, "Folder of the stored settings and saved games");
    cli.add_option("--platform", platform, "Behave as this build: Desktop, Android or IOS")
        ->check(CLI::IsMember({"Desktop", "Android", "IOS"}));
    cli.add_option("--colour", colour,
                   "The user's colour against the computer, or the first seat's in a Local match: BLUE, RED, "
                   "GREEN or YELLOW")
        ->check(CLI::IsMember({"BLUE", "RED", "GREEN", "YELLOW"}));
    cli.add_option("--name", names,
                   "A Local seat's name, once per seat in seat order (24 characters at most)")
        ->check([](const std::string& name) {
            return rt::InputField::CharacterCount(name) <= 24 ? std::string() : "longer than 24 characters";
        });
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
    cli.add_option("--cdn-url", cdnUrl, "The server's HTTP address for the status file (http://host:port)");
    cli.add_option("--lb-url", lbUrl, "The live-server lookup's address (default: the --cdn-url one)");
    cli.add_option("--server-type", serverType, "Dev (the status file's server) or Live (asks the lookup)")
        ->check(CLI::IsMember({"Inter_Dev", "Dev", "Live"}));
    cli.add_option("--channel-port", channelPort, "The channel port of a Dev server")
        ->check(CLI::Range(1, 65535));
    std::string socialKit;
    std::string show;
    int wins = 0;
    cli.add_option("--social-kit", socialKit,
                   "A JSON file of a social-network user, friends and invitable friends to sign in with")
        ->check([](const std::string& path) { return PlatformSetup::CheckSocialKitFile(path); });
    cli.add_option("--show", show, "Development: open this screen a few frames after start")
        ->check(CLI::IsMember(std::vector<std::string>(std::begin(PlatformSetup::ShowNames),
                                                       std::end(PlatformSetup::ShowNames))));
    cli.add_option("--wins", wins, "Development: with --show achievements, the local user's win counts")
        ->check(CLI::NonNegativeNumber);
    cli.add_option(
           "--open-popup", openPopup,
           "Development: open this lobby popup once the lobby is reached (DAILYBONUS, SPIN, STORE, ...)")
        ->check([](const std::string& name) {
            return EnumUtil::Parse<POPUP_TYPE>(name) ? std::string() : "not a popup name";
        });
    std::string language;
    cli.add_option("--language", language,
                   "The display language, English or Korean (stored, as chosen in the options)")
        ->check(CLI::IsMember({"English", "Korean"}));
    bool logPlay = false;
    cli.add_flag("--log-play", logPlay,
                 "Development: print the screen, the user's die or tokens to tap and the ranking on stdout");
    CLI11_PARSE(cli, argc, argv);

    base::SetLogLevel(logLevel);
    const auto type = gameType == "AI" ? IngameVariables::GameType::AI : IngameVariables::GameType::Local;

    if (headless) {
        if (!autoplay) {
            std::cerr << "dorvani: --headless needs --autoplay (nobody can play a match without a window)\n";
            return 2;
        }
        HeadlessMatchOptions options;
        options.seats = seats;
        options.gameType = type;
        options.seed = seed;
        return RunHeadlessMatch(options);
    }

    // What the client and a match scene take alike. Phone behaviour only shows in a window (the
    // screen and the store links); a screenshot without --frames is of the first frame.
    const auto windowed = [&](auto& options) {
        options.dataDir = dataDir;
        options.platform = EnumUtil::Parse<BuildPlatform>(platform).value_or(BuildPlatform::Desktop);
        options.frames = !screenshot.empty() && frames == 0 ? 1 : frames;
        options.screenshot = screenshot;
        options.windowSize = ParseWindowSize(windowSize);
        options.paced = paced;
        options.renderer = renderer;
        options.socialKitFile = socialKit;
        options.show = show;
        options.wins = wins;
        if (!language.empty()) options.language = EnumUtil::Parse<SystemLanguage>(language);
    };
    if (scene.empty()) {
        ClientOptions client;
        windowed(client);
        client.cdnUrl = cdnUrl;
        client.loadBalancerUrl = lbUrl;
        client.serverType = EnumUtil::Parse<SERVERTYPE>(serverType).value_or(SERVERTYPE::Dev);
        client.channelPort = channelPort;
        client.openPopup = openPopup;
        client.logPlay = logPlay;
        return RunClient(client);
    }

    WindowedMatchOptions options;
    windowed(options);
    options.scene = scene;
    options.gameType = type;
    options.seats = seats;
    options.autoplay = autoplay;
    options.seed = seed;
    options.names = names;
    options.colour = EnumUtil::Parse<PLAYER_COLOR>(colour).value_or(PLAYER_COLOR::BLUE);
    return RunWindowedMatch(options);
}
