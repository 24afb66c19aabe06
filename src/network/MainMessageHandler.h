#pragma once
// The one way into the main thread: platform kits post messages from their own threads, and the
// queue is emptied on the main thread at the end of every frame, in posting order.
//
//     MainMessageHandler::Get()->SetHandler<RewardVideoMsg>([](RewardVideoMsg& m) { ... });
//     MainMessageHandler::Get()->EnqueueMessage(std::make_unique<RewardVideoMsg>(...));  // any thread
//
// Kinds without a handler are dropped. Handlers run outside the lock, so they may post again;
// such messages are handled in the same pass.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <typeindex>

#include "network/Message.h"
#include "runtime/Component.h"

class MainMessageHandler : public rt::Component {
public:
    static MainMessageHandler* Get();

    // Any thread. A missing message is ignored.
    void EnqueueMessage(std::unique_ptr<Message::IMessage> msg);

    // Main thread: the handler of one kind of message (replacing an earlier one).
    template <class T>
    void SetHandler(std::function<void(T&)> handler) {
        if (!handler) {
            m_handlers.erase(std::type_index(typeid(T)));
            return;
        }
        m_handlers[std::type_index(typeid(T))] = [h = std::move(handler)](Message::IMessage& m) {
            h(static_cast<T&>(m));
        };
    }

    // Empties the queue now (the end of each frame does this by itself).
    void ProcessMessages();
    std::size_t PendingCount() const;

protected:
    void LateUpdate() override;

private:
    void Dispatch(Message::IMessage& msg);

    mutable std::mutex m_lock;
    std::deque<std::unique_ptr<Message::IMessage>> messageQueue;
    std::map<std::type_index, std::function<void(Message::IMessage&)>> m_handlers;
};
