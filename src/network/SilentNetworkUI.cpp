#include "network/SilentNetworkUI.h"

#include "shell/DebugUtil.h"
#include "shell/LocalizeManager.h"

std::string SilentNetworkUI::Text(std::string_view key) {
    // A key without a text shows as itself rather than as an empty box.
    std::string text = LocalizeManager::TXT(key);
    return text.empty() ? std::string(key) : text;
}

void SilentNetworkUI::ConfirmBox(const std::string& title, const std::string& message,
                                 std::function<void()> /*onConfirm: nobody is there to confirm*/) {
    DebugUtil::Warning(DebugUtil::NET, "[box] {0} : {1}", title, message);
}

void SilentNetworkUI::ConnectionLost() {
    DebugUtil::Warning(DebugUtil::NET, "the connection to the server was lost");
}
