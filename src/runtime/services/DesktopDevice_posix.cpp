// The desktop device on POSIX: uname(2) for its names, xdg-open started by posix_spawnp.
#include "runtime/services/DesktopDevice.h"

#include <algorithm>
#include <cstring>

#include <spawn.h>
#include <sys/utsname.h>
#include <sys/wait.h>

#include "base/Log.h"
#include "runtime/services/OpenableUrl.h"

extern char** environ;

namespace rt {

DesktopDevice::DesktopDevice(std::filesystem::path dataDir, std::string opener)
    : m_idFile(std::move(dataDir) / "device-id"), m_opener(std::move(opener)) {
    utsname names{};
    if (::uname(&names) == 0) {
        m_model = names.machine;
        m_operatingSystem = std::string(names.sysname) + " " + names.release;
    } else {
        m_model = "unknown";
        m_operatingSystem = "unknown";
    }
}

DesktopDevice::~DesktopDevice() {
    ReapChildren();
}

void DesktopDevice::ReapChildren() {
    std::erase_if(m_children, [](pid_t pid) {
        int status = 0;
        return ::waitpid(pid, &status, WNOHANG) != 0;
    });
}

bool DesktopDevice::OpenURL(const std::string& url) {
    auto log = base::Logger(base::Channels::RUNTIME);
    ReapChildren();
    if (!OpenableUrl::IsAllowed(url)) {
        log->error("OpenURL refused: \"{}\" (only http, https and mailto addresses open)", url);
        return false;
    }
    std::vector<char*> argv{m_opener.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    int rc = ::posix_spawnp(&pid, m_opener.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        log->error("OpenURL: cannot start {}: {}", m_opener, std::strerror(rc));
        return false;
    }
    m_children.push_back(pid);
    return true;
}

}  // namespace rt
