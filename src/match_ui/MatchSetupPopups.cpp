/*
 * Passes the caller's popup layer to the Create function of each set-up popup in turn and keeps no
 * reference to it.
 */
#include "match_ui/MatchSetupPopups.h"

#include "match_ui/UIPopup_AiStep.h"
#include "match_ui/UIPopup_GameRule.h"
#include "match_ui/UIPopup_LoadGame_Local.h"
#include "match_ui/UIPopup_SetPlayer_Local.h"

namespace MatchSetupPopups {

void Create(PopupLayer& layer) {
    UIPopup_AiStep::Create(layer);
    UIPopup_SetPlayer_Local::Create(layer);
    UIPopup_LoadGame_Local::Create(layer);
    UIPopup_GameRule::Create(layer);
}

}  // namespace MatchSetupPopups
