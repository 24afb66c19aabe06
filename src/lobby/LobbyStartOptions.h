#pragma once
// Development options of the lobby: a popup to open once the lobby is reached (screenshots and
// trying a popup without clicking to it). Set by the application from its command line.
#include <optional>

#include "shell/Singleton.h"
#include "ui/POPUP_TYPE.h"

class LobbyStartOptions : public Singleton<LobbyStartOptions> {
public:
    std::optional<POPUP_TYPE> openPopup;
    // Seconds after the lobby's load: the server's first answers have arrived by then.
    float openAfter = 3.f;
};
