#pragma once
// The popups of the lobby that start matches on this device: against the computer, with people
// sharing the device, the saved games, and the rules.
struct PopupLayer;

namespace MatchSetupPopups {
void Create(PopupLayer& layer);
}
