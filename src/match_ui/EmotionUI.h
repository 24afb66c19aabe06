#pragma once
// The emoticon popup of an online panel: opened for that panel's player, upwards for the last
// seat of the list and downwards otherwise. A tap sends the emoticon through the server; the
// flight starts when the server sends it back.
#include <string>
#include <vector>

#include "ui/IUIPopup.h"

class EmotionUI : public IUIPopup {
public:
    struct Emotion {
        int index = 0;
        rt::GameObject* topObj = nullptr;
        rt::GameObject* botObj = nullptr;
        rt::GameObject* spineObj = nullptr;  // what flies
    };
    // The emoticons drawn as glyphs of the game's font.
    static const std::vector<std::string>& Glyphs();

    rt::GameObject* topObj = nullptr;
    rt::GameObject* botObj = nullptr;
    std::vector<Emotion> emotionList;
    int userId = 0;

    // Builds the popup; the flying objects go under flightParent (above the panels).
    void Build(rt::GameObject* flightParent);
    void Show(int targetUserId);
    void Close();
    void OnClick_Emotion(rt::GameObject* obj);
    rt::GameObject* SpineObject(int index) const;
    bool OpensUpward() const { return topObj && topObj->ActiveSelf(); }
};
