#pragma once
// The die of the match screen: shows a short roll, then the face for about half a second, and
// only then lets the match go on. Its colour and place follow the seat whose turn it is.
#include <string>
#include <string_view>

#include "runtime/Component.h"
#include "runtime/IRenderer.h"

class DiceCom : public rt::Component {
public:
    static constexpr std::string_view DiceSpriteNameFormat = "dice_0{0}";

    float diceResultWaitTime = 0.5f;
    // Length of the rolling animation before the face shows.
    float rollAniLength = 0.5f;

    void OnClick_RollDice() { RollDice(false); }
    void RollDice(bool isForce);
    void SetDiceValue(int value);
    bool RollAniPlaying() const { return rollAniPlaying; }
    void SetColor(rt::Color color);
    void ChangePosition();
    void RollAniEnd();

    // What the die shows, for the screen.
    bool FaceShown() const { return faceShown; }
    bool RollAnimationShown() const { return aniShown; }
    const std::string& FaceSpriteName() const { return faceSpriteName; }
    rt::Color Color() const { return color; }

protected:
    void Update() override;

private:
    float time = 0;
    float aniRemaining = 0;
    bool rollAniPlaying = false;
    bool faceShown = false;
    bool aniShown = false;
    std::string faceSpriteName;
    rt::Color color;
};
