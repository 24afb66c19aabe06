/*
 * Builds a fixed set of score rows once and refills them from the kit on each opening. Create
 * stores the row labels and the empty-list notice; OnOpenPopup then shows as many rows as there
 * are entries and hides the rest. The kit's order is taken as it comes, with no sorting here.
 */
#include "platform/UIPopup_Leaderboard.h"

#include "platform/KitPopup.h"
#include "platform/LocalPlayServicesKit.h"
#include "runtime/GameObject.h"
#include "runtime/Sprite.h"
#include "shell/StringConst.h"
#include "shell/StringUtil.h"
#include "ui/UIBuilder.h"
#include "ui/UIPopupHandler.h"

namespace {

constexpr float RowHeight = 74;

UIPopup_Leaderboard* Create(UIPopupHandler& popups) {
    return platform::CreateKitPopup<UIPopup_Leaderboard>(
        popups, "UIPopup_Leaderboard", ui::Txt("Option_Leaderboard", "Leaderboard"), 1000, 430,
        [](UIPopup_Leaderboard& popup, rt::GameObject& card) {
            // Ten rows, 74 apart, run from -360 to -360 + 9 * 74 = 306; each is 64 high, which
            // leaves a gap of 10.
            float y = -360;
            for (int k = 0; k < UIPopup_Leaderboard::Rows; ++k) {
                UIPopup_Leaderboard::Row r;
                r.root = ui::Node(&card, "Row_" + std::to_string(k), 0, y, 580, RowHeight - 10);
                ui::Box(r.root, "BG", ui::sprite::Panel, 0, 0, 580, RowHeight - 10, ui::color::White);
                r.rank = ui::Text(r.root, "Rank", "", -250, 0, 60, RowHeight - 14, ui::text::Body,
                                  ui::color::Navy);
                r.name = ui::Text(r.root, "Name", "", -30, 0, 360, RowHeight - 14, ui::text::Body,
                                  ui::color::Navy, rt::TextAlign::Left);
                // Nicknames have no length limit here, so a long one is cut short instead of
                // running into the score.
                r.name->SetEllipsis(true);
                r.score = ui::Text(r.root, "Score", "", 220, 0, 140, RowHeight - 14, ui::text::Body,
                                   ui::color::Navy, rt::TextAlign::Right);
                popup.m_rows.push_back(r);
                y += RowHeight;
            }
            // Must be created along with the rows, since OnOpenPopup uses m_empty without a null
            // check.
            popup.m_empty = ui::Text(
                &card, "Empty", ui::Txt("Leaderboard_Empty", "No scores yet: finish a match to post one."), 0,
                -60, 560, 120, ui::text::Body, ui::color::Navy);
        });
}

}  // namespace

bool UIPopup_Leaderboard::Open(const platform::LocalPlayServicesKit& kit) {
    return platform::OpenKitPopup(POPUP_TYPE::LEADERBOARD, kit, &Create);
}

void UIPopup_Leaderboard::OnOpenPopup(OnCloseCallback closeCallback) {
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    std::vector<platform::LocalPlayServicesKit::ScoreEntry> entries;
    // Without a kit the list stays empty, so every row is hidden and the notice appears.
    if (m_kit) entries = m_kit->Leaderboard(m_kit->DefaultLeaderboard());
    const std::string me = m_kit ? m_kit->LocalUserId() : std::string();
    for (std::size_t k = 0; k < m_rows.size(); ++k) {
        Row& row = m_rows[k];
        // Entries past the last row are not shown: with 12 entries the ten rows show the first
        // ten.
        const bool shown = k < entries.size();
        row.root->SetActive(shown);
        // A hidden row keeps its old texts, which are overwritten before it is shown again.
        if (!shown) continue;
        // The rank is the position in the list, so equal scores still get different ranks.
        row.rank->SetText(std::to_string(k + 1));
        row.name->SetText(entries[k].nickname.empty() ? ui::Txt("Leaderboard_NoName", "Player")
                                                      : entries[k].nickname);
        row.score->SetText(StringUtil::Format(StringConst::MONEY_FORMAT, entries[k].score));
        // Matched by account id, as nicknames may be empty or shared. The ordinary colour is set
        // too, because a reused row may have been marked last time.
        const rt::Color ink = entries[k].accountId == me ? ui::color::Primary : ui::color::Navy;
        row.name->SetColor(ink);
        row.score->SetColor(ink);
    }
    m_empty->GetGameObject().SetActive(entries.empty());
}

void UIPopup_Leaderboard::Close() {
    platform::CloseKitPopup(POPUP_TYPE::LEADERBOARD);
}
