#pragma once
// Shows and hides the match screen's own popups through the scene's popup registry, so the back
// key and CloseLastPopup see them; without a registry they are shown directly.
#include "ui/IUIPopup.h"

namespace MatchPopup {

void Open(IUIPopup& popup);
void Close(IUIPopup& popup);

}  // namespace MatchPopup
