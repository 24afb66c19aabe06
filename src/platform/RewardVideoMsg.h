/*
 * Pairs the outcome of a rewarded video with the kind of reward it was watched for, plus an error
 * text, so that one message tells its receiver both.
 */
#pragma once
// The rewarded video's result, carried to the main thread through MainMessageHandler.
#include <string>

#include "network/Message.h"
#include "shell/EnumUtil.h"

namespace Message {

class RewardVideoMsg : public IMessage {
public:
    enum class RESULTTYPE : int { SUCCESS = 0, FORCE_CLOSE = 1, LOADFAIL = 2, __MAX__ = 3 };
    enum class REWARDVIDEOTYPE : int {
        REWARD_VIDEO_COIN = 0,
        REWARD_VIDEO_CRYSTAL = 1,
        DAILY_DOULE = 2,
        SPIN_AGAIN = 3,
        __MAX__ = 4
    };

    // Until both enums are filled they hold __MAX__, one past the last real value, so an unset
    // message cannot pass for a SUCCESS, which is 0.
    RewardVideoMsg() = default;
    RewardVideoMsg(RESULTTYPE r, REWARDVIDEOTYPE t, std::string error)
        : result(r), rewardType(t), errorMsg(std::move(error)) {}

    RESULTTYPE result = RESULTTYPE::__MAX__;
    REWARDVIDEOTYPE rewardType = REWARDVIDEOTYPE::__MAX__;
    std::string errorMsg;
};

}  // namespace Message

DORVANI_ENUM_NAMES(Message::RewardVideoMsg::RESULTTYPE, SUCCESS, FORCE_CLOSE, LOADFAIL, __MAX__)
DORVANI_ENUM_NAMES(Message::RewardVideoMsg::REWARDVIDEOTYPE, REWARD_VIDEO_COIN, REWARD_VIDEO_CRYSTAL,
                   DAILY_DOULE, SPIN_AGAIN, __MAX__)
