#pragma once
// The base of everything that lives on a GameObject: game components, widgets, tweens.
//
// Lifecycle, in the order the runtime calls it:
// - Awake: once, when added to an object that is active in the hierarchy, otherwise when the
//   object first becomes active. Awake runs even for a disabled component.
// - OnEnable / OnDisable: whenever the component becomes (in)active and enabled: after Awake,
//   on SetActive, on SetEnabled, and OnDisable before OnDestroy.
// - Start: once, just before the first Update. A component added during a frame gets its Start
//   and first Update in the next frame.
// - Update, then LateUpdate: every frame while enabled and active in the hierarchy.
// - OnDestroy: once, at the end of the frame in which it or its object was destroyed (only for
//   components that were awoken).
// Callbacks run on the main thread inside Runtime::Step; they must not throw (an exception is
// logged and swallowed by the runtime, never passed through Step).
#include <cstdint>
#include <memory>

#include "runtime/Routine.h"

namespace rt {

class GameObject;
class Runtime;

class Component {
public:
    Component() = default;
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    GameObject& GetGameObject() const { return *m_gameObject; }
    Runtime& GetRuntime() const;

    // Components of the same object: shortcuts for GetGameObject().GetComponent<T>().
    template <class T>
    T* GetComponent() const;

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool enabled);
    // Enabled, on an object active in the hierarchy, and not destroyed.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return m_destroyPending; }

    // Routines end with this component (see Routine.h). Starting one on an inactive object does
    // nothing and returns the zero handle, as deactivation would stop it anyway.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRoutineRunning(RoutineHandle handle) const;

    // Expires when this component is deleted; WeakRef and the shared slots hold it instead of trusting a
    // raw pointer.
    std::weak_ptr<const void> LivenessToken() const { return m_token; }

    // Which runtime widget kinds this is, worked out once when it is added, so that drawing and
    // input walk the tree without a cast per component.
    enum KindBits : std::uint8_t {
        IsWidget = 1,
        IsPointerHandler = 2,
        IsPanel = 4,
        IsButton = 8,
        IsScrollView = 16,
        IsInputField = 32,
        IsCamera = 64,
    };
    std::uint8_t Kinds() const { return m_kinds; }

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class GameObject;
    friend class Runtime;

    GameObject* m_gameObject = nullptr;
    std::uint8_t m_kinds = 0;
    std::shared_ptr<const int> m_token = std::make_shared<const int>(0);
    std::uint64_t m_addedFrame = 0;
    bool m_enabled = true;
    bool m_awoken = false;
    bool m_started = false;
    bool m_enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool m_destroyPending = false;
    bool m_dead = false;  // OnDestroy ran; deleted before the frame ends
};

}  // namespace rt

#include "runtime/GameObject.h"

namespace rt {

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

}  // namespace rt
