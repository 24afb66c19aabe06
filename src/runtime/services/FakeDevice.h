#pragma once
// The device test double: a fixed identifier, model and operating system; opened addresses are
// recorded (refused ones too, in their own list) instead of being opened.
#include <string>
#include <vector>

#include "runtime/IDevice.h"

namespace rt {

class FakeDevice : public IDevice {
public:
    std::string UniqueIdentifier() override { return m_identifier; }
    std::string Model() const override { return m_model; }
    std::string OperatingSystem() const override { return m_operatingSystem; }
    bool OpenURL(const std::string& url) override;
    void Quit() override { m_quitRequested = true; }
    bool QuitRequested() const override { return m_quitRequested; }

    void SetUniqueIdentifier(std::string id) { m_identifier = std::move(id); }
    void SetModel(std::string model) { m_model = std::move(model); }
    void SetOperatingSystem(std::string os) { m_operatingSystem = std::move(os); }
    const std::vector<std::string>& OpenedUrls() const { return m_opened; }
    const std::vector<std::string>& RefusedUrls() const { return m_refused; }

private:
    std::string m_identifier = "0123456789abcdef0123456789abcdef";
    std::string m_model = "Test Device";
    std::string m_operatingSystem = "Test OS 1.0";
    std::vector<std::string> m_opened;
    std::vector<std::string> m_refused;
    bool m_quitRequested = false;
};

}  // namespace rt
