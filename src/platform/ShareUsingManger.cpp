/*
 * Both kinds of share end in Share, which records the text, tries the clipboard and shows a notice
 * of the outcome. Only the body is copied; the subject from the configuration is just kept beside
 * it.
 */
#include "platform/ShareUsingManger.h"

#include "platform/PlatformConfig.h"
#include "platform/PlatformLog.h"
#include "platform/ShareNotice.h"
#include "runtime/IClipboard.h"
#include "runtime/Runtime.h"
#include "shell/DebugUtil.h"
#include "shell/LocalizeManager.h"
#include "shell/StringUtil.h"
#include "ui/UIBuilder.h"

void ShareUsingManger::ShareGame() {
    const std::string& link = PlatformConfig::Loaded().storeUrl;
    if (link.empty()) {
        DebugUtil::Warning(platform::PLATFORM, "ShareGame: the build names no store link");
        return;
    }
    Share(link);
}

// The room number goes in as plain digits without padding, so 42 becomes "42".
void ShareUsingManger::ShareRoomCode(const std::string& _nickName, int _roomCode) {
    Share(StringUtil::Format(LocalizeManager::TXT("buddy_0012"), _nickName, std::to_string(_roomCode)));
}

bool ShareUsingManger::Share(const std::string& _contentBody) {
    // Recorded before the copy is tried, so both fields describe the last attempt even when it
    // failed.
    m_lastSubject = PlatformConfig::Loaded().shareSubject;
    m_lastBody = _contentBody;
    rt::Runtime* runtime = rt::Runtime::Current();
    rt::IClipboard* clipboard = runtime ? runtime->Clipboard() : nullptr;
    // False for a missing runtime, a missing clipboard or a refused text alike; the warning and
    // the failure notice cover all three.
    const bool copied = clipboard && clipboard->SetText(_contentBody);
    if (!copied) DebugUtil::Warning(platform::PLATFORM, "Share: the text did not reach the clipboard");
    platform::ShareNotice::Show(copied ? ui::Txt("Share_Copied", "Copied: paste it to share it")
                                       : ui::Txt("Share_Failed", "Could not copy the text to share"));
    return copied;
}
