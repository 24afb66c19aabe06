#include "match_ui/EmotionUI.h"

#include "engine/Player.h"
#include "engine/PlayerController.h"
#include "match_ui/MatchPopup.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Sender.h"
#include "runtime/Sprite.h"
#include "shell/Util.h"
#include "ui/UIBuilder.h"

const std::vector<std::string>& EmotionUI::Glyphs() {
    static const std::vector<std::string> glyphs = {"\u263A", "\u2639", "\u2665",
                                                    "\u2605", "\u266B", "\u2600"};
    return glyphs;
}

namespace {

rt::GameObject* Form(rt::GameObject* root, const std::string& name, float y,
                     std::vector<EmotionUI::Emotion>& list, bool top, EmotionUI& popup) {
    rt::GameObject* form = ui::Node(root, name, 0, y, 640, 150);
    ui::Box(form, "BG", ui::sprite::Card, 0, 0, 640, 150, ui::color::Cream);
    const auto& glyphs = EmotionUI::Glyphs();
    for (std::size_t k = 0; k < glyphs.size(); ++k) {
        rt::Button* button = ui::MakeButton(
            form, "Emotion_" + std::to_string(k + 1), glyphs[k], -250.f + float(k) * 100.f, 0, 88, 88, [] {},
            ui::ButtonStyle::Plain);
        // A light key with a dark glyph: readable on the cream form.
        if (auto* back = button->GetGameObject().GetComponent<rt::Sprite>()) back->SetColor(ui::color::White);
        ui::ButtonLabel(button)->SetFontSize(ui::text::Large);
        ui::ButtonLabel(button)->SetColor(ui::color::Navy);
        rt::GameObject* obj = &button->GetGameObject();
        button->SetOnClick([&popup, obj] { popup.OnClick_Emotion(obj); });
        (top ? list[k].topObj : list[k].botObj) = obj;
    }
    return form;
}

}  // namespace

void EmotionUI::Build(rt::GameObject* flightParent) {
    rt::GameObject& root = GetGameObject();
    // A dim that closes the popup when tapped beside the emoticons.
    rt::GameObject* dim = ui::Node(&root, "Dim", 0, 0, 720, 1280);
    ui::Box(dim, "Shade", ui::sprite::Dim, 0, 0, 720, 1280, rt::Color{0, 0, 0, 0.3f});
    dim->AddComponent<rt::Button>([this] { Close(); });
    emotionList.resize(Glyphs().size());
    for (std::size_t k = 0; k < emotionList.size(); ++k) {
        emotionList[k].index = int(k) + 1;
        // A white disc with a gold rim round a dark glyph, readable over the board and the panels.
        rt::GameObject* flying = ui::Node(flightParent, "Flying_" + std::to_string(k + 1), 0, 0, 104, 104);
        ui::Box(flying, "Rim", "Circle", 0, 0, 104, 104, ui::color::Gold);
        ui::Box(flying, "Disc", "Circle", 0, 0, 92, 92, ui::color::White);
        ui::Text(flying, "Glyph", Glyphs()[k], 0, 0, 92, 92, ui::text::Large, ui::color::Navy);
        emotionList[k].spineObj = flying;
        emotionList[k].spineObj->SetActive(false);
    }
    topObj = Form(&root, "Top", 300, emotionList, true, *this);
    botObj = Form(&root, "Bot", -300, emotionList, false, *this);
    root.SetActive(false);
}

void EmotionUI::Show(int targetUserId) {
    userId = targetUserId;
    bool last = false;
    if (PlayerController::Exists()) {
        // The last played seat in list order gets the top row; empty seats after it do not count.
        const Player* lastSeat = nullptr;
        for (const auto& p : PlayerController::Get().playerList)
            if (p->isPlayed()) lastSeat = p.get();
        last = lastSeat && lastSeat->userId == targetUserId;
    }
    Util::SetActiveObject(topObj, last);
    Util::SetActiveObject(botObj, !last);
    MatchPopup::Open(*this);
}

void EmotionUI::Close() {
    MatchPopup::Close(*this);
}

// Closes the popup whether or not a sender exists or an entry matches.
void EmotionUI::OnClick_Emotion(rt::GameObject* obj) {
    for (const Emotion& e : emotionList) {
        if (e.topObj != obj && e.botObj != obj) continue;
        if (Channel_Sender* sender = Channel_Sender::Get())
            sender->ROOM_CHAT(1, userId, static_cast<short>(e.index));
        break;
    }
    Close();
}

// Returns null for an index outside the list, so callers must check before moving the object.
rt::GameObject* EmotionUI::SpineObject(int index) const {
    for (const Emotion& e : emotionList)
        if (e.index == index) return e.spineObj;
    return nullptr;
}
