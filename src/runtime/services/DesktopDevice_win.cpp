// The desktop device on Windows: the system's version from the kernel (GetVersionEx reports what
// the manifest claims), and addresses opened by the shell's default handler, as SDL_OpenURL does.
#include <windows.h>

#include <shellapi.h>

#include "base/Log.h"
#include "runtime/services/DesktopDevice.h"
#include "runtime/services/OpenableUrl.h"

namespace rt {
namespace {

std::wstring Widen(const std::string& text) {
    const int n =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), nullptr, 0);
    if (n <= 0) return {};
    std::wstring wide(std::size_t(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), int(text.size()), wide.data(), n);
    return wide;
}

}  // namespace

DesktopDevice::DesktopDevice(std::filesystem::path dataDir, std::string opener)
    : m_idFile(std::move(dataDir) / "device-id"), m_opener(std::move(opener)) {
    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    switch (info.wProcessorArchitecture) {
        case PROCESSOR_ARCHITECTURE_AMD64:
            m_model = "x86_64";
            break;
        case PROCESSOR_ARCHITECTURE_ARM64:
            m_model = "aarch64";
            break;
        case PROCESSOR_ARCHITECTURE_INTEL:
            m_model = "i686";
            break;
        default:
            m_model = "unknown";
            break;
    }
    m_operatingSystem = "Windows";
    using GetVersion = LONG(WINAPI*)(OSVERSIONINFOW*);
    if (HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll"))
        if (auto rtlGetVersion = reinterpret_cast<GetVersion>(
                reinterpret_cast<void (*)()>(::GetProcAddress(ntdll, "RtlGetVersion")))) {
            OSVERSIONINFOW version{};
            version.dwOSVersionInfoSize = sizeof version;
            if (rtlGetVersion(&version) == 0)
                m_operatingSystem += " " + std::to_string(version.dwMajorVersion) + "." +
                                     std::to_string(version.dwMinorVersion) + "." +
                                     std::to_string(version.dwBuildNumber);
        }
}

DesktopDevice::~DesktopDevice() = default;

// The shell hands the address to its handler and keeps no child of ours.
void DesktopDevice::ReapChildren() {}

bool DesktopDevice::OpenURL(const std::string& url) {
    auto log = base::Logger(base::Channels::RUNTIME);
    if (!OpenableUrl::IsAllowed(url)) {
        log->error("OpenURL refused: \"{}\" (only http, https and mailto addresses open)", url);
        return false;
    }
    const std::wstring wide = Widen(url);
    const auto rc = reinterpret_cast<INT_PTR>(
        ::ShellExecuteW(nullptr, L"open", wide.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
    // Values of 32 and below are errors.
    if (wide.empty() || rc <= 32) {
        log->error("OpenURL: the shell could not open {} (code {})", url, static_cast<long long>(rc));
        return false;
    }
    return true;
}

}  // namespace rt
