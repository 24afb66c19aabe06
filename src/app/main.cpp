// dorvani: the desktop client.
//
//   dorvani                                  plays (a window)
//   dorvani --headless --autoplay --seats 4  one whole match without a window, its events printed
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "app/HeadlessMatchRunner.h"
#include "runtime/Log.h"
#include "shell/EnumUtil.h"
#include "shell/Util.h"

int main(int argc, char** argv) {
    CLI::App cli{"Dorvani: a race board game for two to six seats"};
    bool headless = false;
    bool autoplay = false;
    int seats = 4;
    std::string gameType = "Local";
    std::optional<std::uint64_t> seed;
    std::string platform = "Desktop";
    std::string logLevel = "warn";
    cli.add_flag("--headless", headless, "Run without a window");
    cli.add_flag("--autoplay", autoplay, "Every seat is played by the computer");
    cli.add_option("--seats", seats, "Seats of the match (2 to 6)");
    cli.add_option("--game-type", gameType, "AI or Local")->check(CLI::IsMember({"AI", "Local"}));
    cli.add_option("--seed", seed, "Seed of the die and the computer's choices");
    cli.add_option("--platform", platform, "Behave as this build: Desktop, Android or IOS")
        ->check(CLI::IsMember({"Desktop", "Android", "IOS"}));
    cli.add_option("--log-level", logLevel, "trace, debug, info, warn, error or off");
    CLI11_PARSE(cli, argc, argv);

    rt::SetLogLevel(logLevel);
    Util::SetBuildPlatform(EnumUtil::Parse<BuildPlatform>(platform).value_or(BuildPlatform::Desktop));

    if (headless) {
        if (!autoplay) {
            std::cerr << "dorvani: --headless needs --autoplay (nobody can play a match without a window)\n";
            return 2;
        }
        HeadlessMatchOptions options;
        options.seats = seats;
        options.gameType = gameType == "AI" ? IngameVariables::GameType::AI : IngameVariables::GameType::Local;
        options.seed = seed;
        return RunHeadlessMatch(options);
    }

    std::cerr << "dorvani: the window is not built yet; try --headless --autoplay --seats 4\n";
    return 2;
}
