#pragma once
// What a match tells the objects around it: the match screen, the camera, sounds and adverts,
// the server report of a match against the computer, and anybody who records the match (the
// headless runner). Every call has an empty default, so an observer implements what it shows;
// with no observer the match plays on alone.
#include <optional>
#include <vector>

#include "runtime/Vector.h"
#include "shell/SoundType.h"

class CellCom;
class MarkerCom;
class Player;

// One finished forward move of a token, with the tokens it sent home.
struct MarkerMoveRecord {
    MarkerCom* marker = nullptr;
    const CellCom* from = nullptr;
    const CellCom* to = nullptr;
    std::vector<MarkerCom*> captured;
    bool goal = false;
};

class IIngameObserver {
public:
    virtual ~IIngameObserver() = default;

    // --- the match scene ------------------------------------------------------------------
    // Before the seats are built: close the loading overlay and every open popup.
    virtual void OnMatchSceneStarting() {}
    // The screen's set-up, after the board has its tokens.
    virtual void SetUI() {}
    // After the first turn started: top banner, CS_PLAY_COM_START for AI matches, INGAME music.
    virtual void OnMatchStarted() {}
    // The match scene is being left: banner, full-screen advert, music, online event queue.
    virtual void OnMatchSceneLeft() {}

    // --- presentation ---------------------------------------------------------------------
    virtual void Notify_TurnArea(int /*area*/) {}
    virtual void PlayEffectSound(EFFECTSOUND_TYPE /*sound*/) {}
    // The capturing hop zooms the camera on the token.
    virtual void AnimateCam(MarkerCom& /*marker*/) {}
    // Online turn timer: the seat's time bar, 1 full .. 0 empty.
    virtual void SetTimeProgress(Player& /*player*/, float /*value*/) {}
    // Where the die stands during the turn of the seat in that area (the panel's anchor), if any.
    virtual std::optional<rt::Vec3> DicePosition(int /*area*/) { return std::nullopt; }

    // --- the end ----------------------------------------------------------------------------
    // A local match other than AI is over: show the ranking.
    virtual void ShowResultPopup() {}
    // An AI match is over for the user: report the user's rank to the server.
    virtual void SendAIResultToServer() {}

    // --- match events, in the order they happen ---------------------------------------------
    virtual void OnTurnStarted(Player& /*player*/) {}
    virtual void OnDiceRolled(Player& /*player*/, int /*value*/) {}
    virtual void OnMarkerMoved(const MarkerMoveRecord& /*move*/) {}
};
