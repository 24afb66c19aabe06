/*
 * Checks that a message posted through a MainMessageHandler::Poster is handled on the main thread
 * at the end of a frame, and that it is destroyed when its queue is gone. The fixture builds a
 * runtime whose manager object carries the queue, and its Reward handler notes value and thread in
 * the fixture. Tests take a handle on the main thread, post from a worker or directly, then call
 * Step to drain. Each worker is joined before results are read, so the plain fields need no lock.
 */
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "base/Log.h"
#include "network/MainMessageHandler.h"
#include "runtime/Runtime.h"
#include "runtime/services/ServiceFactory.h"
#include "support/LogCapture.h"

namespace {

constexpr float Dt = 1.f / 60.f;

// Atomic because a Reward can be created on a worker and destroyed on the main thread.
std::atomic<int> g_alive{0};

// Counts the messages in existence, so that a dropped one shows as destroyed, not leaked.
struct Reward : Message::IMessage {
    explicit Reward(int v) : value(v) { ++g_alive; }
    ~Reward() override { --g_alive; }
    int value;
};

// Records, in LateUpdate, what the handler had seen by then.
class Watch : public rt::Component {
public:
    const std::vector<int>* seen = nullptr;
    // Starts away from the expected 0, so a LateUpdate that did not run fails the test too.
    std::size_t seenAtLateUpdate = 99;

protected:
    void LateUpdate() override { seenAtLateUpdate = seen->size(); }
};

class Poster : public testing::Test {
protected:
    Poster() {
        g_alive = 0;
        runtime = std::make_unique<rt::Runtime>(rt::MakeTestServices());
        rt::GameObject* manager = runtime->CreateObject("Manager");
        manager->SetTag("Manager");
        queue = manager->AddComponent<MainMessageHandler>();
        queue->SetHandler<Reward>([this](Reward& r) {
            seen.push_back(r.value);
            handledOn = std::this_thread::get_id();
        });
    }
    // The handle, taken on the main thread, used by a real worker thread.
    bool PostFromWorker(const MainMessageHandler::Poster& poster, int value) {
        bool accepted = false;
        std::thread worker([&] { accepted = poster.Post(std::make_unique<Reward>(value)); });
        // The join also makes the worker's write to `accepted` visible here before it is returned.
        worker.join();
        return accepted;
    }

    std::unique_ptr<rt::Runtime> runtime;
    MainMessageHandler* queue = nullptr;
    std::vector<int> seen;
    std::thread::id handledOn;
};

TEST_F(Poster, APostFromAWorkerArrivesAtTheEndOfTheNextFrameOnTheMainThread) {
    auto* watch = runtime->CreateObject("watch")->AddComponent<Watch>();
    watch->seen = &seen;
    // Get works on this thread only because the runtime lives here; the handle is what a worker
    // can use instead.
    const MainMessageHandler::Poster poster = MainMessageHandler::Get()->GetPoster();
    EXPECT_TRUE(PostFromWorker(poster, 7));
    EXPECT_TRUE(seen.empty());
    runtime->Step(Dt);
    EXPECT_EQ(watch->seenAtLateUpdate, 0u);  // not before the frame's end
    EXPECT_EQ(seen, std::vector<int>{7});
    EXPECT_EQ(handledOn, std::this_thread::get_id());
    EXPECT_EQ(g_alive, 0);
}

TEST_F(Poster, CopiesPostToTheSameQueueInPostingOrder) {
    const MainMessageHandler::Poster poster = queue->GetPoster();
    std::thread worker([copy = poster] {
        for (int v = 1; v <= 3; ++v) copy.Post(std::make_unique<Reward>(v));
    });
    // Joining first puts 1, 2 and 3 in the queue before 4, so the expected order does not depend
    // on scheduling.
    worker.join();
    poster.Post(std::make_unique<Reward>(4));
    runtime->Step(Dt);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
}

TEST_F(Poster, APostAfterTheRuntimeIsGoneIsDropped) {
    const MainMessageHandler::Poster poster = queue->GetPoster();
    EXPECT_TRUE(poster.Post(std::make_unique<Reward>(1)));  // still queued when the runtime goes
    runtime.reset();
    EXPECT_EQ(g_alive, 0);  // the queued message went with the queue
    EXPECT_FALSE(poster.IsOpen());
    // A refused post still takes ownership: the Reward is destroyed, which the count of 0 below
    // shows.
    EXPECT_FALSE(PostFromWorker(poster, 2));
    EXPECT_EQ(g_alive, 0);
    EXPECT_TRUE(seen.empty());
}

TEST_F(Poster, APostAfterTheHandlerIsDestroyedIsDroppedWhileTheRuntimeGoesOn) {
    const MainMessageHandler::Poster poster = queue->GetPoster();
    runtime->Destroy(&queue->GetGameObject());
    runtime->Step(Dt);
    EXPECT_FALSE(PostFromWorker(poster, 3));
    // Would deliver the 3 if the refused post had been queued after all.
    runtime->Step(Dt);
    EXPECT_TRUE(seen.empty());
    EXPECT_EQ(g_alive, 0);
}

TEST_F(Poster, AnEmptyHandleOrAMissingMessagePostsNothing) {
    EXPECT_FALSE(MainMessageHandler::Poster{}.Post(std::make_unique<Reward>(1)));
    EXPECT_FALSE(MainMessageHandler::Poster{}.IsOpen());
    EXPECT_FALSE(queue->GetPoster().Post(nullptr));
    EXPECT_EQ(g_alive, 0);
}

TEST_F(Poster, GetOnAWorkerThreadIsLoggedAndGivesNull) {
    testsupport::LogCapture log(base::Channels::RUNTIME);
    // Starts as the real queue, so the null below can only come from the worker's call.
    MainMessageHandler* fromWorker = queue;
    std::thread worker([&] { fromWorker = MainMessageHandler::Get(); });
    worker.join();
    EXPECT_EQ(fromWorker, nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0],
              "MainMessageHandler::Get() called on a thread without a runtime; returns nothing");
    EXPECT_EQ(MainMessageHandler::Get(), queue);  // the main thread still reaches it
}

}  // namespace
