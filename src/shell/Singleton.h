#pragma once
// Shared instance of a plain class, created on first access with its default constructor:
//
//     class RoomManager : public Singleton<RoomManager> { ... };
//     RoomManager::Get().m_betMoneyInfo ...;   // Instance() is the same object
//     IngameManager::Delete();                  // the next Get() makes a new one
//
// Every instance made is also recorded so that SingletonRegistry::DeleteAll() can forget them
// all at once when the Runtime that the game runs in goes away (a test's fresh Runtime then
// starts with fresh instances too). Main thread only.
#include <functional>
#include <memory>
#include <vector>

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
        if (!instance) {
            instance = std::make_unique<T>();
            SingletonRegistry::Register(&Singleton::Delete);
        }
        return *instance;
    }
    static T& Instance() { return Get(); }
    static bool Exists() { return instance != nullptr; }

    // Forgets the instance; the next Get() creates a new one.
    static void Delete() { instance.reset(); }

protected:
    Singleton() = default;
    ~Singleton() = default;

private:
    static inline std::unique_ptr<T> instance;
};
