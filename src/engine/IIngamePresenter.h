#pragma once
// What a match asks of the objects that present it: the match screen, the camera, sounds and
// adverts, and the server report of a match against the computer. Every call has an empty (or
// empty-handed) default, so a presenter implements what it shows; with none the match plays on
// unseen. What happens in the match is told to IIngameObserver.
#include <optional>

#include "runtime/Vector.h"
#include "shell/SoundType.h"

class MarkerCom;
class Player;
struct GamePlayerFinishEvent;

// Why a roll changed the turn in its own way, told so the screen can say it.
// Online, the server's own steps: a roll or a token chosen for the seat (a time-out, a dropped
// seat or a computer), and a seat that gave up.
enum class TurnNotice { NoMove, ThreeSixes, ExtraRoll, ServerRoll, ServerMove, GiveUp };

class IIngamePresenter {
public:
    virtual ~IIngamePresenter() = default;

    // --- the match scene ------------------------------------------------------------------
    // Before the seats are built: close the loading overlay and every open popup.
    virtual void OnMatchSceneStarting() {}
    // The screen's set-up, after the board has its tokens.
    virtual void SetUI() {}
    // After the first turn started: top banner, CS_PLAY_COM_START for AI matches, INGAME music.
    virtual void OnMatchStarted() {}
    // The match scene is being left: banner, full-screen advert, music, online event queue.
    virtual void OnMatchSceneLeft() {}

    // --- during the match -----------------------------------------------------------------
    virtual void Notify_TurnArea(int /*area*/) {}
    virtual void PlayEffectSound(EFFECTSOUND_TYPE /*sound*/) {}
    // The capturing hop zooms the camera on the token.
    virtual void AnimateCam(MarkerCom& /*marker*/) {}
    // Online turn timer: the seat's time bar, 1 full .. 0 empty.
    virtual void SetTimeProgress(Player& /*player*/, float /*value*/) {}
    // Where the die stands during the turn of the seat in that area (the panel's anchor), if any.
    virtual std::optional<rt::Vec3> DicePosition(int /*area*/) { return std::nullopt; }
    // The seat's roll could not be used, was its third six, or earned another roll.
    virtual void ShowTurnNotice(const Player& /*player*/, TurnNotice /*notice*/) {}
    // Online: the crystal price of choosing a face for the user's roll; -1 offers none.
    virtual void ShowChancePrice(Player& /*player*/, int /*price*/) {}
    // Online: the time-out points a seat has left.
    virtual void SetWaitPoint(Player& /*player*/, int /*remainPoint*/) {}
    // Online: the server placed a seat, with its reward and the user's new totals.
    virtual void OnSeatFinished(Player& /*player*/, const GamePlayerFinishEvent& /*result*/) {}
    // Online: the user's automatic rolling as the server keeps it (a rejoin).
    virtual void SetAutoRoll(bool /*on*/) {}

    // --- the end ----------------------------------------------------------------------------
    // A local match other than AI is over: show the ranking.
    virtual void ShowResultPopup() {}
    // An AI match is over for the user: report the user's rank to the server.
    virtual void SendAIResultToServer() {}
};
