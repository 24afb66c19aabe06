#pragma once
// Routines: C++20 coroutines that a component starts and the runtime resumes once per frame.
//
//     rt::Routine Blink(Label* label) {
//         co_await rt::EndOfFrame{};           // after this frame's LateUpdate
//         for (int i = 0; i < 3; ++i) {
//             label->SetText(i % 2 ? "" : "!");
//             co_await rt::Seconds{0.5f};      // engine time
//         }
//         co_await LoadPicture(url);           // a nested routine runs to its end first
//         auto transfer = http->Get(url);
//         co_await transfer;                   // resumes once the transfer IsDone()
//     }
//     StartRoutine(Blink(m_label));
//
// StartRoutine runs the routine at once up to its first wait, so what comes before that wait
// happens in the caller's frame. A routine ends with its owner: StopRoutine, StopAllRoutines,
// destroying the owner, and deactivating the owner's object (itself or an ancestor) all stop it.
// Disabling only the component does not. Waits resume in the routine phase of a frame (after Update, before
// LateUpdate); EndOfFrame resumes after LateUpdate. An exception escaping a routine is logged and
// ends that routine (and the routines awaiting it); it never leaves Runtime::Step.
// Write routines as member or free functions with parameters (they are copied into the routine),
// never as capturing lambdas: the captures die with the lambda object right after the call.
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "runtime/IHttpClient.h"

namespace rt {

struct RoutineState;

// Names a started routine; the zero handle names none.
struct RoutineHandle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        // A nested routine hands control straight back to the routine that awaited it.
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineState* state = nullptr;         // shared by a routine and the routines it awaits
        std::coroutine_handle<> continuation;  // the routine awaiting this one, if nested
        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept;
    };

    // Awaiting a routine from a routine runs it in place; the awaiting one resumes when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : m_handle(std::exchange(o.m_handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            m_handle = std::exchange(o.m_handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return bool(m_handle); }
    bool Done() const { return !m_handle || m_handle.done(); }
    // Hands the coroutine to its new owner (the scheduler).
    Handle Release() { return std::exchange(m_handle, {}); }

    NestedAwaiter operator co_await() && noexcept { return NestedAwaiter{m_handle}; }
    NestedAwaiter operator co_await() & noexcept { return NestedAwaiter{m_handle}; }

private:
    explicit Routine(Handle h) : m_handle(h) {}
    void Reset() {
        if (m_handle) m_handle.destroy();
        m_handle = {};
    }
    Handle m_handle;
};

// Resumes in the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes at the end of this frame (after LateUpdate); awaited at the end of a frame, the next one.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes in the first frame whose engine time reaches now + seconds, and never in the same
// frame. A zero or negative wait lasts one frame.
struct Seconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Goes on at once when the predicate already holds; otherwise tests it once a frame.
struct Until {
    std::function<bool()> predicate;
    bool await_ready() const { return !predicate || predicate(); }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Resumes once the transfer IsDone() (checked each frame after the client's Poll); a null
// transfer goes on at once. `co_await transfer` on a shared_ptr<HttpTransfer> does the same.
struct WaitHttp {
    std::shared_ptr<HttpTransfer> transfer;
    bool await_ready() const { return !transfer || transfer->IsDone(); }
    void await_suspend(Routine::Handle h) const noexcept;
    HttpTransfer* await_resume() const noexcept { return transfer.get(); }
};

inline WaitHttp operator co_await(std::shared_ptr<HttpTransfer> transfer) noexcept {
    return WaitHttp{std::move(transfer)};
}

}  // namespace rt
