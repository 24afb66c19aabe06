#pragma once
// Shared instance of a plain class, created on first access with its default constructor:
//
//     class RoomManager : public Singleton<RoomManager> { ... };
//     RoomManager::Get().m_betMoneyInfo ...;   // Instance() is the same object
//     IngameManager::Delete();                  // the next Get() makes a new one
//
// The instance lives in a slot of the current Runtime and is destroyed with it (the rule for
// every Get() is in runtime/Shared.h): a test's fresh Runtime starts with none, so no state leaks
// between runs. Get() needs a Runtime on the calling thread; main thread only.
#include "runtime/Shared.h"

template <typename T>
class Singleton {
public:
    static T& Get() { return rt::SharedInstance<T>(); }
    static T& Instance() { return Get(); }
    // An instance of the current Runtime exists.
    static bool Exists() { return rt::FindSharedInstance<T>() != nullptr; }
    // Destroys the current Runtime's instance; the next Get() creates a new one.
    static void Delete() { rt::DeleteSharedInstance<T>(); }

protected:
    Singleton() = default;
    ~Singleton() = default;
};
