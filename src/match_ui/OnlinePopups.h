#pragma once
// The lobby's popups of online play: the mode, seats and waiting room of a match with strangers,
// and the two steps of a friend game.
struct PopupLayer;

namespace OnlinePopups {
void Create(PopupLayer& layer);
}
