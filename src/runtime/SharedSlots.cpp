/*
 * Numbers the slots and empties the owned ones at teardown, when destructors may still fill slots
 * again.
 */
#include "runtime/SharedSlots.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "base/Log.h"

namespace rt {

std::size_t detail::NextSlotId() {
    // Atomic because threads may ask for the ids of different types at the same time.
    static std::atomic<std::size_t> next{0};
    return next++;
}

void detail::RemadeInTeardown() {
    base::Logger(base::Channels::RUNTIME)
        ->critical("shared instances reach each other from their destructors in a cycle");
    std::abort();
}

void SharedSlots::Clear() {
    m_clearing = true;
    // One at a time, newest first: a destructor may reach (and so re-create) another instance.
    for (;;) {
        auto newest = std::max_element(m_owned.begin(), m_owned.end(), [](const auto& a, const auto& b) {
            // Empty slots rank lowest, so an empty maximum means nothing is left.
            if (!a || !b) return !a && b;
            return a->birth < b->birth;
        });
        if (newest == m_owned.end() || !*newest) break;
        // Moved out first, so the slot already reads null while the destructor runs.
        std::unique_ptr<HolderBase> going = std::move(*newest);
        going.reset();
    }
    m_components.clear();
    m_remade.clear();
    m_clearing = false;
}

}  // namespace rt
