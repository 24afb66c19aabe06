#pragma once
// A kit's event carried to the main thread: phone kits may raise their events on a thread of
// their own, and what an event changes (flags, overlays, the next message) belongs to the main
// thread. Posted through MainMessageHandler::Poster and run when the queue is emptied.
#include <functional>

#include "network/Message.h"

namespace platform {

struct KitEvent : Message::IMessage {
    explicit KitEvent(std::function<void()> f) : run(std::move(f)) {}
    std::function<void()> run;
};

}  // namespace platform
