#pragma once
// Shared instance of a component that must exist exactly once: on first access the one T is
// kept; when there are several none is kept ("Multiple SingletonBehaviour - {0}"); when there is
// none an object named after the type is created with a T and kept across scene loads.
#include <cstdint>
#include <string>

#include "runtime/Runtime.h"
#include "runtime/WeakRef.h"
#include "shell/DebugUtil.h"
#include "shell/TypeName.h"

template <typename T>
class SingletonBehaviour : public rt::Component {
public:
    static T* Get() {
        rt::Runtime* runtime = rt::Runtime::Current();
        if (!runtime) return nullptr;
        if (mSerial == runtime->Serial()) {
            if (T* kept = mInstance.Get(); kept && !kept->IsDestroyed()) return kept;
        }
        mInstance.Reset();
        mSerial = runtime->Serial();
        auto found = runtime->FindObjectsOfType<T>(true);
        std::erase_if(found, [](T* t) { return t->IsDestroyed(); });
        if (found.size() == 1) {
            mInstance = found.front();
            return found.front();
        }
        if (found.size() > 1) {
            DebugUtil::Error("Multiple SingletonBehaviour - {0}", TypeName<T>());
            return nullptr;
        }
        rt::GameObject* object = runtime->CreateObject(TypeName<T>());
        runtime->DontDestroyOnLoad(object);
        T* created = object->AddComponent<T>();
        mInstance = created;
        return created;
    }

private:
    static inline rt::WeakRef<T> mInstance;
    static inline std::uint64_t mSerial = 0;
};
