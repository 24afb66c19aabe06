#include "match_ui/QuickChatUI.h"

#include <algorithm>
#include <string>

#include "match_ui/MatchPopup.h"
#include "match_ui/MatchUIBuilder.h"
#include "network/Channel_Sender.h"
#include "shell/LocalizeManager.h"
#include "shell/Table_QuickChat.h"
#include "ui/UIBuilder.h"

void QuickChatUI::Build() {
    rt::GameObject& root = GetGameObject();
    // Two even columns of phrases, clear of the title bar, in a card that fits them.
    constexpr int MaxRows = 7;
    constexpr float RowStep = 88, TitleBar = 80, Margin = 28;
    const Table_QuickChat* table = Table_QuickChat::Get();
    const std::size_t count = table ? std::min<std::size_t>(table->Entries().size(), 2 * MaxRows) : 0;
    const std::size_t rows = std::max<std::size_t>(1, (count + 1) / 2);
    const float height = TitleBar + 2 * Margin + float(rows) * RowStep;
    ui::PopupFrame frame = ui::MakePopupFrame(&root, "Frame", ui::Txt("Ingame_QuickChat", "Quick chat"),
                                              height, [this] { Close(); });
    for (std::size_t k = 0; k < count; ++k) {
        const float x = k < rows ? -150.f : 150.f;
        const float y = -height / 2 + TitleBar + Margin + RowStep / 2 + float(k % rows) * RowStep;
        QuickChat entry;
        entry.index = table->Entries()[k].first;
        rt::Button* button = ui::MakeButton(
            frame.card, "Chat_" + std::to_string(entry.index), "", x, y, 280, 76, [] {},
            ui::ButtonStyle::Secondary);
        entry.obj = &button->GetGameObject();
        entry.label = ui::ButtonLabel(button);
        entry.label->SetFontSize(ui::text::Small);
        rt::GameObject* obj = entry.obj;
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
