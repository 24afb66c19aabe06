/*
 * Sorts each address passed to OpenURL into the opened or the refused list by OpenableUrl's
 * verdict and returns that verdict.
 */
#include "runtime/services/FakeDevice.h"

#include "base/Log.h"
#include "runtime/services/OpenableUrl.h"

namespace rt {

bool FakeDevice::OpenURL(const std::string& url) {
    if (!OpenableUrl::IsAllowed(url)) {
        base::Logger(base::Channels::RUNTIME)->error("OpenURL refused: \"{}\"", url);
        m_refused.push_back(url);
        return false;
    }
    m_opened.push_back(url);
    return true;
}

}  // namespace rt
