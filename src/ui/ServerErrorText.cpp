#include "ui/ServerErrorText.h"

#include "shell/LocalizeManager.h"
#include "shell/StringUtil.h"
#include "ui/UIBuilder.h"

namespace ui {

std::string ServerErrorText(int code) {
    switch (code) {
        case 2:
            return Txt("NickName_Rules", "2 to 12 characters: letters, digits, _, - or Hangul.");
        case 8:
            return Txt("Reward_NoneLeft", "Nothing left today. Come back tomorrow!");
        case 9:
            return Txt("Reward_Wait", "Not yet: the next one is not ready.");
        default:
            break;
    }
    // Buddies (10 to 13) and rooms (40 to 51) have texts of their own families.
    std::string key = "Server_Error" + std::to_string(code);
    if (code >= 10 && code <= 13) key = "buddy_Error" + std::to_string(code);
    if (code >= 40 && code <= 51) key = "room_Error" + std::to_string(code);
    if (std::string text = LocalizeManager::TXT(key); !text.empty()) return text;
    return StringUtil::Format(
        Txt("Server_Refused", "The server could not do that (code {0}). Please try again."), code);
}

}  // namespace ui
