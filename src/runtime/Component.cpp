/*
 * Connects a component to its object and, through it, to the runtime: enabling is passed to
 * GameObject::RefreshComponent, routines to the runtime's scheduler with this component as owner.
 * Until it is attached, m_gameObject is null.
 */
#include "runtime/Component.h"

#include "base/Log.h"
#include "runtime/Runtime.h"

namespace rt {

Component::~Component() = default;

Runtime& Component::GetRuntime() const {
    return m_gameObject->GetRuntime();
}

void Component::SetEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    // Before attachment only the flag is stored; GameObject::Attach applies it later.
    if (m_gameObject) m_gameObject->RefreshComponent(*this);
}

bool Component::IsActiveAndEnabled() const {
    return m_gameObject && m_enabled && !m_destroyPending && m_gameObject->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    // Only the object's activity counts here, so a disabled component on an active object can
    // still start routines.
    if (!m_gameObject || !m_gameObject->ActiveInHierarchy() || m_destroyPending) {
        base::Logger(base::Channels::RUNTIME)
            ->warn("routine not started: object \"{}\" is inactive",
                   m_gameObject ? m_gameObject->Path() : std::string("?"));
        return {};
    }
    return GetRuntime().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    if (m_gameObject) GetRuntime().Routines().Stop(handle, this);
}

void Component::StopAllRoutines() {
    if (m_gameObject) GetRuntime().Routines().StopAll(this);
}

bool Component::IsRoutineRunning(RoutineHandle handle) const {
    return m_gameObject && GetRuntime().Routines().IsRunning(handle);
}

}  // namespace rt
