#pragma once
// What other threads post to the main thread through MainMessageHandler: any type deriving from
// Message::IMessage (the rewarded-video result is the one kind the game posts).
namespace Message {

class IMessage {
public:
    virtual ~IMessage() = default;
};

}  // namespace Message
