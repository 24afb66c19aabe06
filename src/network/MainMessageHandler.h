#pragma once
// The one way into the main thread: platform kits post messages from their own threads, and the
// queue is emptied on the main thread at the end of every frame, in posting order.
//
//     MainMessageHandler::Get()->SetHandler<RewardVideoMsg>([](RewardVideoMsg& m) { ... });
//     MainMessageHandler::Poster poster = MainMessageHandler::Get()->GetPoster();  // main thread
//     std::thread([poster] { poster.Post(std::make_unique<RewardVideoMsg>(...)); }).detach();
//
// Threads: Get(), SetHandler and ProcessMessages are for the main thread (the runtime's). Get()
// called on another thread is an error: it is logged and returns null, since the shared state
// it would reach belongs to the main thread. Other threads post through a Poster taken on the
// main thread; a Poster stays safe to use after the handler and its runtime are gone (the post
// is dropped). EnqueueMessage may be called from any thread that knows the handler is alive.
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
    struct Inbox;

public:
    // The handler of the current runtime (on the object tagged "Manager"), or null. Main thread
    // only: on another thread it logs an error and returns null.
    static MainMessageHandler* Get();

    // A copyable handle that posts to one handler from any thread.
    class Poster {
    public:
        Poster() = default;  // posts nowhere: every post is dropped
        // Queues the message for the end of the handler's next frame. False, with the message
        // dropped, when the handler is gone (or for a missing message).
        bool Post(std::unique_ptr<Message::IMessage> msg) const;
        // The handler still takes posts.
        bool IsOpen() const;

    private:
        friend class MainMessageHandler;
        explicit Poster(std::shared_ptr<Inbox> inbox) : m_inbox(std::move(inbox)) {}
        std::shared_ptr<Inbox> m_inbox;
    };

    MainMessageHandler();
    ~MainMessageHandler() override;

    // Main thread: the handle to give to another thread.
    Poster GetPoster() const { return Poster(m_inbox); }

    // Any thread, while this handler lives. A missing message is ignored.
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
    void OnDestroy() override;

private:
    // Shared with the Posters: the queue outlives the handler while a Poster holds it, closed.
    struct Inbox {
        std::mutex lock;
        std::deque<std::unique_ptr<Message::IMessage>> messageQueue;
        bool open = true;
    };

    void Dispatch(Message::IMessage& msg);
    // No more posts; what is queued is dropped (here, on the main thread).
    void Close();

    std::shared_ptr<Inbox> m_inbox;
    std::map<std::type_index, std::function<void(Message::IMessage&)>> m_handlers;
};
