#pragma once
// The online match driver as the match engine sees it: in Online and Friend matches the server
// decides, and these calls hand the engine's side of a turn to the driver (event queue, requests).
// Local matches never use it.
class MarkerCom;

class IIngameServerLink {
public:
    virtual ~IIngameServerLink() = default;
    // Start of the match scene: CS_GAME_LOAD_FIN, the rejoin record, then events may run.
    virtual void StartGame_Server() = 0;
    // The turn seat asked for a roll (its state is already RollDice): CS_GAME_DICE_ROLL.
    virtual void RequestDiceRoll(int byDiceGague) = 0;
    // The die has shown the server's value: the event queue may go on.
    virtual void RollingEnd_Server() = 0;
    // A listed token was tapped: unlock the event queue and send CS_GAME_SELECT_MARKER.
    virtual void SelectMarker(int serverMarkerIndex) = 0;
    // The last moving token has stopped: carry out the next queued event.
    virtual void ChangeTurn_Server() = 0;
};
