#pragma once
// One whole match without a window: every seat is played by the computer's routine and choice at
// fixed steps of 1/60 s, and every event is written as one line, in the order it happens:
//
//     turn seat=0
//     roll seat=0 die=6
//     move seat=0 token=1 from=1:0 to=1:9
//     move seat=2 token=3 from=2:5 to=3:1 capture=1:2
//     move seat=0 token=4 from=1:16 to=1:19 goal
//     ranking 0=1 1=3 2=2 3=0
//
// Seats are named by their position in the seat list, tokens by their number 1..4, cells by
// area:index (index 0 is the yard). The same seed plays the same match.
#include <cstdint>
#include <iosfwd>
#include <optional>

#include "engine/IngameVariables.h"

struct HeadlessMatchOptions {
    int seats = 4;                                                          // 2..6 (AI: 2 or 4)
    IngameVariables::GameType gameType = IngameVariables::GameType::Local;  // Local or AI
    std::optional<std::uint64_t> seed;                                      // none: from the system
    std::ostream* out = nullptr;                                            // none: standard output
    double maxSimulatedSeconds = 6 * 60 * 60;                               // gives up after this long
};

struct HeadlessMatchStats {
    std::uint64_t frames = 0;
    double simulatedSeconds = 0;
};

class HeadlessMatch {
public:
    // 0 when the match ended and its ranking was written; 2 for options it cannot play; 1 when
    // the match did not end in time. Errors go to standard error. Runs on a fresh runtime of its
    // own with in-memory services and the packaged tables.
    static int Play(const HeadlessMatchOptions& options, HeadlessMatchStats* stats = nullptr);
};
