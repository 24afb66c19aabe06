/*
 * Chooses the route afresh on each call, the handler when there is one and the popup object's
 * active flag otherwise. Nothing records which route opened a popup.
 */
#include "match_ui/MatchPopup.h"

#include "shell/Util.h"
#include "ui/UIPopupHandler.h"

namespace MatchPopup {

void Open(IUIPopup& popup) {
    if (UIPopupHandler* popups = UIPopupHandler::Get())
        popups->OpenPopup(&popup);
    else
        Util::SetActiveObject(&popup.GetGameObject(), true);
}

void Close(IUIPopup& popup) {
    if (UIPopupHandler* popups = UIPopupHandler::Get())
        popups->ClosePopup(&popup);
    else
        Util::SetActiveObject(&popup.GetGameObject(), false);
}

}  // namespace MatchPopup
