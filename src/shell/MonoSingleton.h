#pragma once
// Shared instance of a scene component, looked for among the loaded objects on first access:
//
//     class BoardManager : public MonoSingleton<BoardManager> { ... };
//     BoardManager::Get()->GetCell(...);
//
// First access finds the one T of the current runtime (logging an error when there are several)
// or, when there is none, creates "(singleton) <type>" with a T, kept across scene loads. The
// instance is held weakly, so a destroyed one is looked for again; a new Runtime (a new test) also
// starts over.
#include <cstdint>
#include <string>
#include <typeinfo>

#include "runtime/Runtime.h"
#include "runtime/WeakRef.h"
#include "shell/DebugUtil.h"
#include "shell/TypeName.h"

template <typename T>
class MonoSingleton : public rt::Component {
public:
    static T* Get() {
        rt::Runtime* runtime = rt::Runtime::Current();
        if (!runtime) return nullptr;
        if (_serial == runtime->Serial()) {
            if (T* kept = _instance.Get(); kept && !kept->IsDestroyed()) return kept;
        }
        _instance.Reset();
        _serial = runtime->Serial();
        auto found = runtime->FindObjectsOfType<T>(true);
        std::erase_if(found, [](T* t) { return t->IsDestroyed(); });
        if (found.size() > 1) {
            DebugUtil::Error(
                "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
                "Reopening the scene might fix it.");
        }
        if (!found.empty()) {
            _instance = found.front();
            return found.front();
        }
        std::string typeName = TypeName<T>();
        rt::GameObject* object = runtime->CreateObject("(singleton) " + typeName);
        runtime->DontDestroyOnLoad(object);
        T* created = object->AddComponent<T>();
        _instance = created;
        DebugUtil::Log(
            "[Singleton] An instance of {0} is needed in the scene, so '{1}' was created with "
            "DontDestroyOnLoad.",
            typeName, object->Name());
        return created;
    }
    static T* Instance() { return Get(); }
    // The kept instance without looking or creating; null when there is none.
    static T* Peek() {
        rt::Runtime* runtime = rt::Runtime::Current();
        if (!runtime || _serial != runtime->Serial()) return nullptr;
        T* kept = _instance.Get();
        return kept && !kept->IsDestroyed() ? kept : nullptr;
    }

private:
    static inline rt::WeakRef<T> _instance;
    static inline std::uint64_t _serial = 0;
};
