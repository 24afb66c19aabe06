/*
 * Builds five lobby popups on one layer, each through its own static Create; the layer is handed
 * on to every call and nothing is kept here.
 */
#include "match_ui/OnlinePopups.h"

#include "match_ui/UIPopup_FriendGameStep01.h"
#include "match_ui/UIPopup_FriendGameStep02.h"
#include "match_ui/UIPopup_Matching_MultiMode.h"
#include "match_ui/UIPopup_Matching_MultiPlayer.h"
#include "match_ui/UIPopup_Matching_MultiStep02.h"

namespace OnlinePopups {

void Create(PopupLayer& layer) {
    UIPopup_Matching_MultiMode::Create(layer);
    UIPopup_Matching_MultiStep02::Create(layer);
    UIPopup_Matching_MultiPlayer::Create(layer);
    UIPopup_FriendGameStep01::Create(layer);
    UIPopup_FriendGameStep02::Create(layer);
}

}  // namespace OnlinePopups
