#pragma once
// Starting a rewarded video from the lobby's buttons. The advertising adapter, once installed in
// PlatformAdapters, plays it and posts its RewardVideoMsg; without one (desktop builds) the video
// counts as watched at once, as in a development build, and the same message is posted.
#include <string>

#include "shell/PlatformAdapters.h"

namespace RewardVideo {

// Nothing is left of that kind (the adapter refuses such a video, silently).
bool Refused(REWARDVIDEOTYPE kind);
// Seconds until the server pays for the next video of that kind (0 when it would now).
float WaitLeft(REWARDVIDEOTYPE kind);
// Some are left and the wait is over: a video watched now pays.
bool Ready(REWARDVIDEOTYPE kind);
// A wait as the user reads it ("Common_0030": hours, minutes, seconds).
std::string WaitText(float seconds);
// Plays a video of that kind, unless none is left or its wait still runs: then no video is
// played (it would not pay), and a running wait is told with the time left.
void ShowVideo(REWARDVIDEOTYPE kind);

}  // namespace RewardVideo
