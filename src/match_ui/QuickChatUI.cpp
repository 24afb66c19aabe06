/*
 * Fills a popup with one button per quick chat phrase and sends the index of the tapped one. Build
 * creates the buttons once, lets InitData write their texts and leaves the popup hidden until
 * Show. The list quickChatList ties each button object to its table index, which is how a tap
 * finds its phrase.
 */
#include "match_ui/QuickChatUI.h"

#include <string>

#include "match_ui/MatchPopup.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Sender.h"
#include "shell/LocalizeManager.h"
#include "shell/Table_QuickChat.h"
#include "ui/UIBuilder.h"

void QuickChatUI::Build() {
    rt::GameObject& root = GetGameObject();
    ui::PopupFrame frame = ui::MakePopupFrame(&root, "Frame", ui::Txt("Ingame_QuickChat", "Quick chat"), 760,
                                              [this] { Close(); });
    // Two columns of phrases under the title bar.
    constexpr int Rows = 7;
    const Table_QuickChat* table = Table_QuickChat::Get();
    // At most 14 phrases get a button; further table rows are left out, and without a table the
    // popup has none.
    const std::size_t count = table ? std::min<std::size_t>(table->Entries().size(), 2 * Rows) : 0;
    for (std::size_t k = 0; k < count; ++k) {
        // The first seven phrases fill the left column and the rest the right: k = 9 gives x = 150
        // and y = -270 + 2 * 88 = -94.
        const float x = k < Rows ? -150.f : 150.f;
        const float y = -270.f + float(k % Rows) * 88.f;
        QuickChat entry;
        entry.index = table->Entries()[k].first;
        rt::Button* button = ui::MakeButton(
            frame.card, "Chat_" + std::to_string(entry.index), "", x, y, 280, 76, [] {},
            ui::ButtonStyle::Secondary);
        entry.obj = &button->GetGameObject();
        entry.label = ui::ButtonLabel(button);
        entry.label->SetFontSize(ui::text::Small);
        rt::GameObject* obj = entry.obj;
        // The click handler is set only now because it needs the button's own object, which does
        // not exist while MakeButton is being called.
        button->SetOnClick([this, obj] { OnClick_Chat(obj); });
        quickChatList.push_back(entry);
    }
    InitData();
    root.SetActive(false);
}

// Rewrites the labels from the table without rebuilding the buttons, so it can be called again
// after Build.
void QuickChatUI::InitData() {
    const Table_QuickChat* table = Table_QuickChat::Get();
    for (QuickChat& entry : quickChatList)
        if (entry.label && table)
            entry.label->SetText(ui::Txt(table->GetValue(entry.index), table->GetValue(entry.index)));
}

void QuickChatUI::Show() {
    MatchPopup::Open(*this);
}

void QuickChatUI::Close() {
    MatchPopup::Close(*this);
}

// Looks up the tapped object and sends its table index, not its place in the list. The popup
// closes even when there is no sender or no match.
void QuickChatUI::OnClick_Chat(rt::GameObject* obj) {
    for (const QuickChat& entry : quickChatList) {
        if (entry.obj != obj) continue;
        if (Channel_Sender* sender = Channel_Sender::Get())
            sender->ROOM_CHAT(0, 0, static_cast<short>(entry.index));
        break;
    }
    Close();
}
