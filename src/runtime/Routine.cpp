/*
 * Links coroutine suspension to the scheduler. A routine and those it awaits share one
 * RoutineState, whose leaf is the coroutine to resume next; awaiting a nested routine moves leaf
 * down, and its end moves leaf back up. The wait types record in that state what the scheduler
 * must test before resuming.
 */
#include "runtime/Routine.h"

#include <exception>

#include "base/Log.h"
#include "runtime/RoutineScheduler.h"

namespace rt {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    if (p.continuation && p.state && !p.state->failed) {
        p.state->leaf = p.continuation;
        return p.continuation;
    }
    // With nobody to continue, or after a failure, control returns to whoever called resume; the
    // scheduler then sees the finished root or the failed flag and ends the whole chain.
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() noexcept {
    try {
        throw;
    } catch (const std::exception& e) {
        base::Logger(base::Channels::RUNTIME)->error("routine ended by an exception: {}", e.what());
    } catch (...) {
        base::Logger(base::Channels::RUNTIME)->error("routine ended by an unknown exception");
    }
    // Set before the final suspend runs, which reads it to keep the awaiting routine from going
    // on.
    if (state) state->failed = true;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    auto& cp = child.promise();
    cp.state = parent.promise().state;
    cp.continuation = parent;
    if (cp.state) cp.state->leaf = child;
    return child;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::Suspend(h, h.promise().state, RoutineWait::NextFrame);
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
    RoutineScheduler::Suspend(h, h.promise().state, RoutineWait::EndOfFrame);
}

void Seconds::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    RoutineScheduler::Suspend(h, s, RoutineWait::Seconds);
    if (s) s->scheduler->SetWait(*s, RoutineWait::Seconds, seconds);
}

void Until::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    RoutineScheduler::Suspend(h, s, RoutineWait::Until);
    // Suspend clears until, so the pointer is set after it. It points into the awaiter, which
    // lives in the suspended coroutine's frame until the wait ends.
    if (s) s->until = &predicate;
}

void WaitHttp::await_suspend(Routine::Handle h) const noexcept {
    RoutineState* s = h.promise().state;
    RoutineScheduler::Suspend(h, s, RoutineWait::Http);
    if (s) s->http = &transfer;
}

}  // namespace rt
