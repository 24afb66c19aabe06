#pragma once
// The desktop as the game's device. Its identifier is made once (16 random bytes as hex) and kept
// in "device-id" in the data folder. The guest account hangs on it: an identifier that cannot be
// read is never replaced (the run goes on without one), a malformed one is kept aside first. Addresses open
// with xdg-open, started directly with an argument list (never through a shell) and only for http, https and
// mailto addresses.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <sys/types.h>

#include "runtime/IDevice.h"

namespace rt {

class DesktopDevice : public IDevice {
public:
    explicit DesktopDevice(std::filesystem::path dataDir, std::string opener = "xdg-open");
    ~DesktopDevice() override;

    std::string UniqueIdentifier() override;
    std::string Model() const override { return m_model; }
    std::string OperatingSystem() const override { return m_operatingSystem; }
    bool OpenURL(const std::string& url) override;
    void Quit() override { m_quitRequested = true; }
    bool QuitRequested() const override { return m_quitRequested; }

    static bool IsIdentifier(const std::string& text);

private:
    void ReapChildren();

    std::filesystem::path m_idFile;
    std::string m_opener;
    std::optional<std::string> m_identifier;
    std::string m_model;
    std::string m_operatingSystem;
    std::vector<pid_t> m_children;
    bool m_quitRequested = false;
};

}  // namespace rt
