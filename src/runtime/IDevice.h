#pragma once
// The device and the operating system around the game.
#include <string>

namespace rt {

class IDevice {
public:
    virtual ~IDevice() = default;
    virtual std::string UniqueIdentifier() = 0;  // stable across runs
    virtual std::string Model() const = 0;
    virtual std::string OperatingSystem() const = 0;
    virtual bool OpenURL(const std::string& url) = 0;  // spawned without a shell
    virtual void Quit() = 0;
    virtual bool QuitRequested() const = 0;
};

}  // namespace rt
