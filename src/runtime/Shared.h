#pragma once
// The Get() accessors of game code, all resolved through the slots of the current Runtime
// (SharedSlots). The one rule:
//
//   Get() answers from the slots of the Runtime current on the calling thread, and from no other.
//   For a plain shared class it returns the instance in that Runtime's slot, creating it on first
//   use (Delete() empties the slot; the next Get() makes a new one). For a component it returns
//   the component of that Runtime found by the class's tag (the first live one on the tagged
//   object, or below it for the tables) or the one that announced itself when it woke, or null.
//   Instances die with their Runtime (after its objects, newest first); after that, and on a
//   thread without a Runtime, there is nothing: components read null, and a plain class's Get(),
//   which has no null to give, is a fatal error. A call from a thread without a Runtime while one
//   is alive elsewhere (a worker thread) is logged as an error; workers post to the main thread
//   through a MainMessageHandler::Poster instead.
//
//     static ApplicationManager* Get() { return rt::TaggedComponent<ApplicationManager>("Manager"); }
//     static IngameManager& Get() { return rt::SharedInstance<IngameManager>(); }
//     void Awake() override { rt::Announce(this); }     // and rt::Withdraw(this) in OnDestroy
//     static LocalizeManager* Get() { return rt::Announced<LocalizeManager>(); }
#include <memory>
#include <string_view>
#include <typeinfo>

#include "runtime/GameObject.h"
#include "runtime/Runtime.h"

namespace rt {

// The Runtime whose slots answer a Get() of `type` on this thread, or null. Null while a
// Runtime is alive on another thread is logged as an error.
Runtime* SlotOwner(const std::type_info& type);
// Logs the fatal error of a plain class's Get() without a Runtime and stops the process.
[[noreturn]] void NoRuntimeForInstance(const std::type_info& type);

// The instance in T's slot of the current Runtime, made by `make` on first use.
template <class T, class Make>
T& SharedInstance(Make make) {
    Runtime* runtime = SlotOwner(typeid(T));
    if (!runtime) NoRuntimeForInstance(typeid(T));
    if (T* kept = runtime->Shared().Find<T>()) return *kept;
    return *runtime->Shared().Put<T>(make());
}
template <class T>
T& SharedInstance() {
    return SharedInstance<T>([] { return std::make_unique<T>(); });
}
// The instance in T's slot of the current Runtime, or null; makes none.
template <class T>
T* FindSharedInstance() {
    Runtime* runtime = Runtime::Current();
    return runtime ? runtime->Shared().Find<T>() : nullptr;
}
template <class T>
void DeleteSharedInstance() {
    if (Runtime* runtime = Runtime::Current()) runtime->Shared().Erase<T>();
}

enum class TagSearch { Object, ObjectAndChildren };

// The first live T on the object with this tag (with ObjectAndChildren, the first on it or its
// active children), looked for once and kept in T's slot until it is destroyed.
template <class T>
T* TaggedComponent(std::string_view tag, TagSearch search = TagSearch::Object) {
    Runtime* runtime = SlotOwner(typeid(T));
    if (!runtime) return nullptr;
    SharedSlots& slots = runtime->Shared();
    if (T* kept = slots.FindComponent<T>(); kept && !kept->IsDestroyed()) return kept;
    T* found = nullptr;
    if (GameObject* object = runtime->FindWithTag(tag)) {
        if (search == TagSearch::ObjectAndChildren) {
            found = object->GetComponentInChildren<T>();
        } else {
            for (T* candidate : object->GetComponents<T>()) {
                if (!candidate->IsDestroyed()) {
                    found = candidate;
                    break;
                }
            }
        }
    }
    slots.SetComponent<T>(found);
    return found;
}

// A component that is reached as the live one of its kind: it announces itself in Awake and
// withdraws in OnDestroy, in the slots of its own Runtime.
template <class T>
void Announce(T* component) {
    component->GetRuntime().Shared().template SetComponent<T>(component);
}
template <class T>
void Withdraw(T* component) {
    component->GetRuntime().Shared().template ClearComponent<T>(component);
}
// The component of kind T that announced itself last in the current Runtime and has not
// withdrawn, or null.
template <class T>
T* Announced() {
    Runtime* runtime = SlotOwner(typeid(T));
    return runtime ? runtime->Shared().FindComponent<T>() : nullptr;
}

}  // namespace rt
