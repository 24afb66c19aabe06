#pragma once
// The cached accessor behind the game's static Get(): find the object with a tag once, take its
// T, keep a weak handle. The next Get() looks again when that component has been destroyed (a
// scene change, a destroyed object) or when the current runtime is another one (a new test).
//
//     class ApplicationManager : public rt::Component {
//     public:
//         static ApplicationManager* Get() {
//             static rt::TaggedCache<ApplicationManager> em("Manager");
//             return em.Get();
//         }
//     };
//
// Get() returns null (and caches nothing) when there is no runtime, no object with the tag, or
// no T on it. Main thread only, like the runtime.
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/Runtime.h"
#include "runtime/WeakRef.h"

namespace rt {

template <class T>
class TaggedCache {
public:
    explicit TaggedCache(std::string_view tag) : m_tag(tag) {}

    T* Get() {
        Runtime* runtime = Runtime::Current();
        if (!runtime) return nullptr;
        if (m_serial == runtime->Serial()) {
            if (T* cached = m_ref.Get(); cached && !cached->IsDestroyed()) return cached;
        }
        m_ref.Reset();
        m_serial = 0;
        GameObject* object = runtime->FindWithTag(m_tag);
        T* found = nullptr;
        if (object) {
            for (T* candidate : object->GetComponents<T>()) {
                if (!candidate->IsDestroyed()) {
                    found = candidate;
                    break;
                }
            }
        }
        if (found) {
            m_ref = found;
            m_serial = runtime->Serial();
        }
        return found;
    }
    void Forget() {
        m_ref.Reset();
        m_serial = 0;
    }
    const std::string& Tag() const { return m_tag; }

private:
    std::string m_tag;
    WeakRef<T> m_ref;
    std::uint64_t m_serial = 0;
};

}  // namespace rt
