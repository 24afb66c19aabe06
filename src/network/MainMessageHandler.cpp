/*
 * Carries messages from other threads to the main thread through one mutex-guarded inbox that the
 * handler shares with its posters. Posting appends while the inbox is open; LateUpdate schedules
 * an end-of-frame pass that takes messages off the front and calls the handler registered for
 * their type. Closing refuses further posts and drops what is queued.
 */
#include "network/MainMessageHandler.h"

#include <exception>

#include "runtime/Runtime.h"
#include "runtime/Shared.h"
#include "runtime/WeakRef.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

MainMessageHandler* MainMessageHandler::Get() {
    return rt::TaggedComponent<MainMessageHandler>(SW_TAG::MANAGER);
}

bool MainMessageHandler::Poster::Post(std::unique_ptr<Message::IMessage> msg) const {
    if (!msg || !m_inbox) return false;
    {
        std::lock_guard lock(m_inbox->lock);
        if (m_inbox->open) {
            m_inbox->messageQueue.push_back(std::move(msg));
            return true;
        }
    }
    return false;  // the message goes here, outside the lock
}

bool MainMessageHandler::Poster::IsOpen() const {
    if (!m_inbox) return false;
    std::lock_guard lock(m_inbox->lock);
    return m_inbox->open;
}

MainMessageHandler::MainMessageHandler() : m_inbox(std::make_shared<Inbox>()) {}

MainMessageHandler::~MainMessageHandler() {
    Close();
}

void MainMessageHandler::EnqueueMessage(std::unique_ptr<Message::IMessage> msg) {
    GetPoster().Post(std::move(msg));
}

std::size_t MainMessageHandler::PendingCount() const {
    std::lock_guard lock(m_inbox->lock);
    return m_inbox->messageQueue.size();
}

void MainMessageHandler::LateUpdate() {
    // After the frame's other work: the end-of-frame callbacks run after every LateUpdate.
    rt::WeakRef<MainMessageHandler> self(this);
    GetRuntime().RunAtEndOfFrame([self] {
        if (MainMessageHandler* h = self.Get(); h && !h->IsDestroyed()) h->ProcessMessages();
    });
}

void MainMessageHandler::OnDestroy() {
    Close();
}

void MainMessageHandler::Close() {
    // Declared outside the locked block so the messages are destroyed after the unlock; a message
    // destructor that posts would otherwise block on a mutex its own thread holds.
    std::deque<std::unique_ptr<Message::IMessage>> dropped;
    {
        std::lock_guard lock(m_inbox->lock);
        m_inbox->open = false;
        dropped.swap(m_inbox->messageQueue);
    }
}

void MainMessageHandler::ProcessMessages() {
    for (;;) {
        std::unique_ptr<Message::IMessage> msg;
        {
            // Held only to take one message, so a handler can post while Dispatch runs.
            std::lock_guard lock(m_inbox->lock);
            if (m_inbox->messageQueue.empty()) return;
            msg = std::move(m_inbox->messageQueue.front());
            m_inbox->messageQueue.pop_front();
        }
        Dispatch(*msg);
    }
}

void MainMessageHandler::Dispatch(Message::IMessage& msg) {
    // Looks up the message's dynamic type exactly: a handler set for a base type doesn't receive
    // derived messages.
    auto it = m_handlers.find(std::type_index(typeid(msg)));
    if (it == m_handlers.end()) return;
    // A std::exception costs only this message; the pass goes on with the next.
    try {
        it->second(msg);
    } catch (const std::exception& e) {
        DebugUtil::Error(DebugUtil::INFO, "MainMessageHandler : {0}", e.what());
    }
}
