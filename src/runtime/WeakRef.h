#pragma once
// A pointer to a component or object that reads as null once its target has been deleted
// (destroyed at the end of a frame, or with its runtime). Use it wherever a component keeps a
// pointer to something it does not own across frames.
#include <memory>

namespace rt {

template <class T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* target) : m_target(target) {  // NOLINT: implicit on purpose, like a pointer
        if (target) m_token = target->LivenessToken();
    }
    T* Get() const { return m_token.expired() ? nullptr : m_target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = WeakRef(); }
    // Same target, alive or not.
    bool Is(const T* target) const { return target && target == m_target && !m_token.expired(); }

private:
    T* m_target = nullptr;
    std::weak_ptr<const void> m_token;
};

}  // namespace rt
