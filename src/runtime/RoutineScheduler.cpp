/*
 * Owns the started routines and resumes each when its wait is over. Start runs a routine to its
 * first wait, where Suspend records the condition; ResumeFrame and ResumeEndOfFrame later test it
 * and call Resume, which ends routines that finished, failed or were asked to stop. Routine code
 * may start or stop others at any of these points, so ended states stay in m_states until the
 * outermost operation has left its loop, and Compact then removes them.
 */
#include "runtime/RoutineScheduler.h"

#include <algorithm>
#include <exception>

#include "base/Log.h"
#include "runtime/Runtime.h"

namespace rt {
namespace {

// Frame times are sums of float steps; a wait of 0.5 s at 1/10 s steps must end on the fifth
// step even when the sum lands a hair short of the target.
constexpr double TimeSlack = 1e-6;

}  // namespace

RoutineScheduler::~RoutineScheduler() {
    // Frames still suspended are destroyed here, which runs the destructors of their locals.
    StopEverything();
}

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    if (!routine.Valid()) return {};
    auto state = std::make_unique<RoutineState>();
    state->id = m_nextId++;
    state->owner = owner;
    state->scheduler = this;
    state->root = routine.Release();
    state->root.promise().state = state.get();
    state->leaf = state->root;
    RoutineState& s = *state;
    m_states.push_back(std::move(state));
    const RoutineHandle handle{s.id};
    // The raised count keeps Compact from freeing s while the routine runs, even if it stops other
    // routines. Growth of m_states does no harm, as each state is allocated on its own.
    ++m_iterating;
    Resume(s);
    --m_iterating;
    Compact();
    // The handle is returned even when the routine has already ended in its first run; IsRunning
    // then gives false for it.
    return handle;
}

void RoutineScheduler::Suspend(std::coroutine_handle<> h, RoutineState* s, RoutineWait wait) {
    if (!s) return;
    RoutineScheduler& self = *s->scheduler;
    const std::uint64_t frame = self.m_runtime.FrameCount();
    // A nested routine suspends under the shared state, so the innermost handle must be the one
    // resumed, not the root. In frame 10 a NextFrame wait gets frame 11, while an end-of-frame
    // wait gets 10, or 11 once that work has begun.
    s->leaf = h;
    s->wait = wait;
    s->until = nullptr;
    s->http = nullptr;
    // End-of-frame waits resume in this frame unless its end-of-frame work is already running.
    s->frame = (wait == RoutineWait::EndOfFrame && !self.m_inEndOfFrame) ? frame : frame + 1;
}

void RoutineScheduler::SetWait(RoutineState& s, RoutineWait wait, float seconds) {
    s.wait = wait;
    // A negative or not-a-number wait lasts one frame instead of forever.
    s.time = m_runtime.TimeExact() + (seconds > 0 ? double(seconds) : 0.0);
}

void RoutineScheduler::Resume(RoutineState& s) {
    s.running = true;
    // A routine that suspends again overwrites this mark through Suspend.
    s.wait = RoutineWait::Running;
    s.leaf.resume();
    // Cleared before Kill, which would otherwise only put the stop off once more.
    s.running = false;
    if (s.stopRequested || s.failed || s.root.done()) Kill(s);
}

void RoutineScheduler::Kill(RoutineState& s) {
    // A root already taken means the routine has ended, so a repeated kill does nothing.
    if (!s.root) return;
    if (s.running) {
        // On the stack (it stopped itself or the routine that started it): end it once it suspends.
        s.stopRequested = true;
        return;
    }
    // Destroying the outermost frame destroys the nested routines it awaits with it.
    auto root = std::exchange(s.root, {});
    s.leaf = {};
    s.wait = RoutineWait::Done;
    m_needsCompact = true;
    root.destroy();
}

void RoutineScheduler::Stop(RoutineHandle handle, const Component* owner) {
    if (!handle) return;
    ++m_iterating;
    // Indexing, here and in the other loops, stays valid when a kill or resume leads to a Start
    // that grows the vector.
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i]->id == handle.id) {
            // With an owner given, a handle to another component's routine is left alone; a null
            // owner matches any.
            if (!owner || m_states[i]->owner == owner) Kill(*m_states[i]);
            break;
        }
    }
    --m_iterating;
    Compact();
}

void RoutineScheduler::StopAll(const Component* owner) {
    if (m_states.empty()) return;
    ++m_iterating;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        if (m_states[i]->owner == owner) Kill(*m_states[i]);
    }
    --m_iterating;
    Compact();
}

void RoutineScheduler::StopEverything() {
    ++m_iterating;
    for (std::size_t i = 0; i < m_states.size(); ++i) Kill(*m_states[i]);
    --m_iterating;
    Compact();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    for (const auto& s : m_states) {
        // A routine that asked to stop itself counts as ended at once, although its frame lives
        // until it next suspends.
        if (s->id == handle.id) return s->wait != RoutineWait::Done && !s->stopRequested;
    }
    return false;
}

std::size_t RoutineScheduler::Count() const {
    return std::size_t(std::count_if(m_states.begin(), m_states.end(), [](const auto& s) {
        return s->wait != RoutineWait::Done && !s->stopRequested;
    }));
}

// Gives the seconds until some routine may need a frame, at most `none`. With `none` 1, a timed
// wait with 0.2 left and an Until wait, the result is the shorter 1/12.
double RoutineScheduler::NextWake(double none) const {
    // Conditions are asked a dozen times a second; transfers, which finish on their own, a little more often.
    constexpr double UntilPoll = 1.0 / 12.0;
    constexpr double HttpPoll = 1.0 / 30.0;
    const double now = m_runtime.TimeExact();
    double wake = none;
    for (const auto& s : m_states) {
        if (!s->root || s->stopRequested) continue;
        switch (s->wait) {
            case RoutineWait::Done:
                break;
            case RoutineWait::Seconds:
                wake = std::min(wake, std::max(0.0, s->time - now));
                break;
            case RoutineWait::Until:
                wake = std::min(wake, UntilPoll);
                break;
            case RoutineWait::Http:
                wake = std::min(wake, HttpPoll);
                break;
            default:
                // Frame-bound waits need the very next frame, so no other wait can bring the
                // result lower.
                return 0;
        }
    }
    return wake;
}

void RoutineScheduler::ResumeFrame() {
    const std::uint64_t frame = m_runtime.FrameCount();
    const double now = m_runtime.TimeExact() + TimeSlack;
    ++m_iterating;
    // States started during this loop are appended and wait for a later frame.
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        RoutineState& s = *m_states[i];
        // Skips waits begun in this frame, so a zero-second wait still lasts until the next one.
        if (s.running || !s.root || s.frame > frame) continue;
        bool ready = false;
        switch (s.wait) {
            case RoutineWait::NextFrame:
                ready = true;
                break;
            case RoutineWait::Seconds:
                ready = now >= s.time;
                break;
            case RoutineWait::Until:
                try {
                    ready = !s.until || (*s.until)();
                } catch (const std::exception& e) {
                    base::Logger(base::Channels::RUNTIME)
                        ->error("routine wait condition failed: {}", e.what());
                    // A throwing condition ends its routine, as an exception from the routine body
                    // would.
                    s.failed = true;
                } catch (...) {
                    base::Logger(base::Channels::RUNTIME)->error("routine wait condition failed");
                    s.failed = true;
                }
                break;
            case RoutineWait::Http:
                ready = !s.http || !*s.http || (*s.http)->IsDone();
                break;
            // End-of-frame waits stay suspended here; ResumeEndOfFrame takes them.
            default:
                break;
        }
        if (s.failed) {
            Kill(s);
        } else if (ready) {
            Resume(s);
        }
    }
    --m_iterating;
    Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
    const std::uint64_t frame = m_runtime.FrameCount();
    // While this is set, a new end-of-frame wait is dated to the next frame, so a routine started
    // during this loop is not resumed again by it.
    m_inEndOfFrame = true;
    ++m_iterating;
    for (std::size_t i = 0; i < m_states.size(); ++i) {
        RoutineState& s = *m_states[i];
        if (!s.running && s.root && s.wait == RoutineWait::EndOfFrame && s.frame <= frame) Resume(s);
    }
    --m_iterating;
    m_inEndOfFrame = false;
    Compact();
}

void RoutineScheduler::Compact() {
    // Erasing during a nested call would shift the indexes of the outer loops and free states they
    // still refer to. Each operation lowers the count before calling this, so the outermost one
    // does the removal.
    if (m_iterating > 0 || !m_needsCompact) return;
    m_needsCompact = false;
    std::erase_if(m_states, [](const auto& s) { return s->wait == RoutineWait::Done && !s->root; });
}

}  // namespace rt
