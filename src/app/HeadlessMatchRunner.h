#pragma once
// `dorvani --headless --autoplay --seats N [--game-type Local|AI] [--seed S]`: plays one whole
// match without a window and writes its events (see engine/HeadlessMatch.h for the lines).
#include "engine/HeadlessMatch.h"

// The exit code of the run: 0 when the match ended and its ranking was written, 2 for options
// it cannot play, 1 when the match did not end in time.
int RunHeadlessMatch(const HeadlessMatchOptions& options);
