#include "network/MainMessageHandler.h"

#include <exception>

#include "runtime/Runtime.h"
#include "runtime/TaggedCache.h"
#include "runtime/WeakRef.h"
#include "shell/DebugUtil.h"
#include "shell/SW_TAG.h"

MainMessageHandler* MainMessageHandler::Get() {
    static rt::TaggedCache<MainMessageHandler> em(SW_TAG::MANAGER);
    return em.Get();
}

void MainMessageHandler::EnqueueMessage(std::unique_ptr<Message::IMessage> msg) {
    if (!msg) return;
    std::lock_guard lock(m_lock);
    messageQueue.push_back(std::move(msg));
}

std::size_t MainMessageHandler::PendingCount() const {
    std::lock_guard lock(m_lock);
    return messageQueue.size();
}

void MainMessageHandler::LateUpdate() {
    // After the frame's other work: the end-of-frame callbacks run after every LateUpdate.
    rt::WeakRef<MainMessageHandler> self(this);
    GetRuntime().RunAtEndOfFrame([self] {
        if (MainMessageHandler* h = self.Get(); h && !h->IsDestroyed()) h->ProcessMessages();
    });
}

void MainMessageHandler::ProcessMessages() {
    for (;;) {
        std::unique_ptr<Message::IMessage> msg;
        {
            std::lock_guard lock(m_lock);
            if (messageQueue.empty()) return;
            msg = std::move(messageQueue.front());
            messageQueue.pop_front();
        }
        Dispatch(*msg);
    }
}

void MainMessageHandler::Dispatch(Message::IMessage& msg) {
    auto it = m_handlers.find(std::type_index(typeid(msg)));
    if (it == m_handlers.end()) return;
    try {
        it->second(msg);
    } catch (const std::exception& e) {
        DebugUtil::Error(DebugUtil::INFO, "MainMessageHandler : {0}", e.what());
    }
}
