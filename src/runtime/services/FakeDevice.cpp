#include "runtime/services/FakeDevice.h"

#include "runtime/Log.h"
#include "runtime/services/OpenableUrl.h"

namespace rt {

bool FakeDevice::OpenURL(const std::string& url) {
    if (!OpenableUrl::IsAllowed(url)) {
        Logger("RUNTIME")->error("OpenURL refused: \"{}\"", url);
        m_refused.push_back(url);
        return false;
    }
    m_opened.push_back(url);
    return true;
}

}  // namespace rt
