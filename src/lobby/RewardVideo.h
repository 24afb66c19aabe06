#pragma once
// Starting a rewarded video from the lobby's buttons. The advertising adapter, once installed in
// PlatformAdapters, plays it and posts its RewardVideoMsg; without one (desktop builds) the video
// counts as watched at once, as in a development build, and the same message is posted.
#include "shell/PlatformAdapters.h"

namespace RewardVideo {

// Nothing is left of that kind (the adapter refuses such a video, silently).
bool Refused(REWARDVIDEOTYPE kind);
void ShowVideo(REWARDVIDEOTYPE kind);

}  // namespace RewardVideo
