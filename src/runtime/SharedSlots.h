#pragma once
// The shared state of one Runtime: one slot per type, of two kinds.
//   - An owned slot holds the one instance of a plain shared class (the game's Singleton
//     classes, MatchServer, settings of the run). The runtime destroys them with itself, after
//     its objects, newest first; one made again while they go (a destructor reaching an instance
//     already gone) is destroyed too. Made again a second time means destructors reach each
//     other in a cycle, which would never end: that is logged as fatal and stops the process.
//   - A component slot holds a weak handle to a component of this runtime: the one found by tag,
//     or the one that announced itself. It reads null once the component is deleted.
// Game code does not use this class directly but the Get() accessors built on it (Shared.h).
// Main thread only, like the runtime that owns it.
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/Component.h"
#include "runtime/WeakRef.h"

namespace rt {

namespace detail {
std::size_t NextSlotId();
[[noreturn]] void RemadeInTeardown();
}  // namespace detail

// The slot index of T, the same in every runtime; fixed the first time it is asked for.
template <class T>
std::size_t SlotId() {
    static const std::size_t id = detail::NextSlotId();
    return id;
}

class SharedSlots {
public:
    SharedSlots() = default;
    ~SharedSlots() { Clear(); }
    SharedSlots(const SharedSlots&) = delete;
    SharedSlots& operator=(const SharedSlots&) = delete;

    // --- owned slots ------------------------------------------------------------------------
    // The instance in T's slot, or null.
    template <class T>
    T* Find() const {
        const std::size_t id = SlotId<T>();
        if (id >= m_owned.size() || !m_owned[id]) return nullptr;
        return static_cast<Holder<T>&>(*m_owned[id]).value.get();
    }
    // Puts an instance in T's slot (replacing the one there); null empties it.
    template <class T>
    T* Put(std::unique_ptr<T> value) {
        // The old instance goes after the slot holds the new one, so that its destructor sees
        // the new one.
        std::unique_ptr<HolderBase> old = Take(SlotId<T>());
        T* raw = value.get();
        if (value) {
            const std::size_t id = SlotId<T>();
            if (id >= m_owned.size()) m_owned.resize(id + 1);
            if (m_clearing) {
                if (m_remade.size() <= id) m_remade.resize(id + 1);
                if (m_remade[id]) detail::RemadeInTeardown();
                m_remade[id] = true;
            }
            m_owned[id] = std::make_unique<Holder<T>>(std::move(value), m_nextBirth++);
        }
        old.reset();
        return raw;
    }
    // Empties T's slot, destroying its instance.
    template <class T>
    void Erase() {
        std::unique_ptr<HolderBase> old = Take(SlotId<T>());
    }
    // Destroys every owned instance, newest first, until none is left.
    void Clear();

    // --- component slots --------------------------------------------------------------------
    // The live component in T's slot, or null.
    template <class T>
    T* FindComponent() const {
        const std::size_t id = SlotId<T>();
        if (id >= m_components.size()) return nullptr;
        return static_cast<T*>(m_components[id].Get());
    }
    template <class T>
    void SetComponent(T* component) {
        const std::size_t id = SlotId<T>();
        if (id >= m_components.size()) m_components.resize(id + 1);
        m_components[id] = static_cast<rt::Component*>(component);
    }
    // Empties T's slot when it holds this component.
    template <class T>
    void ClearComponent(const T* component) {
        const std::size_t id = SlotId<T>();
        if (id < m_components.size() && m_components[id].Is(static_cast<const rt::Component*>(component)))
            m_components[id].Reset();
    }

private:
    struct HolderBase {
        explicit HolderBase(std::size_t b) : birth(b) {}
        virtual ~HolderBase() = default;
        std::size_t birth;
    };
    template <class T>
    struct Holder : HolderBase {
        Holder(std::unique_ptr<T> v, std::size_t b) : HolderBase(b), value(std::move(v)) {}
        std::unique_ptr<T> value;
    };

    std::unique_ptr<HolderBase> Take(std::size_t id) {
        return id < m_owned.size() ? std::move(m_owned[id]) : nullptr;
    }

    std::vector<std::unique_ptr<HolderBase>> m_owned;  // by SlotId
    std::vector<WeakRef<rt::Component>> m_components;  // by SlotId
    std::size_t m_nextBirth = 0;
    bool m_clearing = false;
    std::vector<bool> m_remade;  // by SlotId, while clearing
};

}  // namespace rt
