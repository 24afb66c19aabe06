/*
 * Runs one roll as a small timed sequence. SetDiceValue starts it, Update counts down the
 * animation, then holds the face, and RollAniEnd hands control back to IngameManager.
 */
#include "engine/DiceCom.h"

#include "engine/IngameManager.h"
#include "engine/Player.h"
#include "runtime/Runtime.h"
#include "shell/StringUtil.h"

void DiceCom::RollDice(bool isForce) {
    IngameManager::Get().RollingDice(isForce);
}

void DiceCom::SetDiceValue(int value) {
    // Zero leaves the die exactly as it is, so no roll starts and no RollAniEnd follows.
    if (value == 0) return;
    rollAniPlaying = true;
    time = 0;
    faceSpriteName = StringUtil::Format(DiceSpriteNameFormat, value);
    faceShown = false;
    aniShown = true;
    aniRemaining = rollAniLength;
    IngameManager::Get().Present([](IIngamePresenter& o) { o.PlayEffectSound(EFFECTSOUND_TYPE::DICE); });
}

void DiceCom::Update() {
    if (!rollAniPlaying) return;
    GetRuntime().WakeIn(0);
    if (aniRemaining > 0) {
        aniRemaining -= GetRuntime().DeltaTime();
        return;
    }
    // Tested before time grows, so the face shows for at least one frame even with a zero wait.
    if (time > diceResultWaitTime) {
        rollAniPlaying = false;
        RollAniEnd();
        return;
    }
    faceShown = true;
    aniShown = false;
    time += GetRuntime().DeltaTime();
}

void DiceCom::SetColor(rt::Color newColor) {
    color = newColor;
}

void DiceCom::ChangePosition() {
    IngameManager& im = IngameManager::Get();
    const Player* turn = im.TurnPlayer();
    if (!turn) return;
    std::optional<rt::Vec3> anchor;
    im.Present([&](IIngamePresenter& o) {
        // The first presenter that names a place wins; with none the die stays put.
        if (!anchor) anchor = o.DicePosition(turn->ownArea);
    });
    if (anchor) GetGameObject().SetWorldPosition(*anchor);
}

void DiceCom::RollAniEnd() {
    IngameManager::Get().RollingEnd();
}
