#pragma once
// Keeps the running routines of one Runtime and resumes each when its wait is over. Game code
// does not use it directly: Component::StartRoutine / StopRoutine go through it.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Routine.h"

namespace rt {

class Component;
class Runtime;
class RoutineScheduler;

enum class RoutineWait : std::uint8_t { Running, NextFrame, EndOfFrame, Seconds, Until, Http, Done };

// One started routine and what it waits for. Pointers into the awaiter (predicate, transfer)
// stay valid while the routine is suspended on it, because the awaiter lives in its frame.
struct RoutineState {
    std::uint64_t id = 0;
    Component* owner = nullptr;
    RoutineScheduler* scheduler = nullptr;
    Routine::Handle root;
    std::coroutine_handle<> leaf;  // the innermost nested routine, the one to resume
    RoutineWait wait = RoutineWait::Running;
    std::uint64_t frame = 0;  // earliest frame to resume in
    double time = 0;          // Seconds: engine time to reach
    const std::function<bool()>* until = nullptr;
    const std::shared_ptr<HttpTransfer>* http = nullptr;
    bool running = false;
    bool stopRequested = false;  // stopped while on the stack; ends when it next suspends
    bool failed = false;
};

class RoutineScheduler {
public:
    explicit RoutineScheduler(Runtime& runtime) : m_runtime(runtime) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    // Only a routine of owner, when an owner is given.
    void Stop(RoutineHandle handle, const Component* owner = nullptr);
    void StopAll(const Component* owner);
    void StopEverything();
    bool IsRunning(RoutineHandle handle) const;
    std::size_t Count() const;
    // Seconds from now until some routine wants to run: 0 for frame waits, the time left for
    // Seconds, a low polling rate for Until and Http (their conditions cannot be foreseen), and
    // `none` when nothing waits.
    double NextWake(double none) const;

    void ResumeFrame();       // NextFrame, Seconds, Until, Http waits
    void ResumeEndOfFrame();  // EndOfFrame waits

    // Called by the awaiters when a routine suspends on them.
    static void Suspend(std::coroutine_handle<> h, RoutineState* state, RoutineWait wait);
    void SetWait(RoutineState& state, RoutineWait wait, float seconds);

private:
    void Resume(RoutineState& state);
    void Kill(RoutineState& state);
    void Compact();

    Runtime& m_runtime;
    std::vector<std::unique_ptr<RoutineState>> m_states;
    std::uint64_t m_nextId = 1;
    int m_iterating = 0;
    bool m_inEndOfFrame = false;
    bool m_needsCompact = false;
};

}  // namespace rt
