#pragma once
// Shared instance of a plain class, created on first access with its default constructor:
//
//     class RoomManager : public Singleton<RoomManager> { ... };
//     RoomManager::Get().m_betMoneyInfo ...;   // Instance() is the same object
//     IngameManager::Delete();                  // the next Get() makes a new one
//
// An instance belongs to the Runtime that was current when it was made: under a new Runtime (a
// test's fresh one) the next Get() makes a new instance, so no state leaks between runs. Every
// instance is also recorded so that SingletonRegistry::DeleteAll() can forget them all at once.
// Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "runtime/Runtime.h"

class SingletonRegistry {
public:
    // Deletes every live Singleton instance, newest first.
    static void DeleteAll();
    // Records the deleter of a newly created instance.
    static void Register(void (*deleter)());

private:
    static std::vector<void (*)()>& Deleters();
};

template <typename T>
class Singleton {
public:
    static T& Get() {
        const rt::Runtime* runtime = rt::Runtime::Current();
        const std::uint64_t serial = runtime ? runtime->Serial() : 0;
        if (!instance || serial != runtimeSerial) {
            instance.reset();
            runtimeSerial = serial;
            instance = std::make_unique<T>();
            SingletonRegistry::Register(&Singleton::Delete);
        }
        return *instance;
    }
    static T& Instance() { return Get(); }
    // An instance of the current Runtime exists.
    static bool Exists() {
        const rt::Runtime* runtime = rt::Runtime::Current();
        return instance && (runtime ? runtime->Serial() : 0) == runtimeSerial;
    }

    // Forgets the instance; the next Get() creates a new one.
    static void Delete() { instance.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> instance;
    static inline std::uint64_t runtimeSerial = 0;
};
