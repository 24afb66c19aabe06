#pragma once
// The result of a rewarded video, posted by the advertising adapter (from any thread) to the
// main message queue; the lobby's reward handler turns it into the server request it earns.
#include <string>

#include "network/Message.h"
#include "shell/PlatformAdapters.h"

namespace Message {

class RewardVideoMsg : public IMessage {
public:
    enum class RESULTTYPE : int { SUCCESS = 0, FORCE_CLOSE = 1, LOADFAIL = 2, __MAX__ = 3 };
    using REWARDVIDEOTYPE = ::REWARDVIDEOTYPE;

    RewardVideoMsg() = default;
    RewardVideoMsg(RESULTTYPE _result, REWARDVIDEOTYPE _rewardType, std::string _errorMsg = {})
        : result(_result), rewardType(_rewardType), errorMsg(std::move(_errorMsg)) {}

    RESULTTYPE result = RESULTTYPE::__MAX__;
    REWARDVIDEOTYPE rewardType = REWARDVIDEOTYPE::__MAX__;
    std::string errorMsg;
};

}  // namespace Message
