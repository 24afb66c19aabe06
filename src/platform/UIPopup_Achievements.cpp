/*
 * Builds the achievement screen once as two lists of empty rows, then fills the texts on each
 * opening. Create lays out the headers and rows and stores the labels in m_rows; OnOpenPopup finds
 * them again by position, so both must walk the lists in the same order. Win counts come from
 * PlatformHost and the unlocked state from the kit, so the two are read separately.
 */
#include "platform/UIPopup_Achievements.h"

#include "platform/KitPopup.h"
#include "platform/LocalPlayServicesKit.h"
#include "platform/PlatformConfig.h"
#include "platform/PlatformHost.h"
#include "platform/SocialArchieveManager.h"
#include "runtime/GameObject.h"
#include "shell/StringUtil.h"
#include "ui/UIBuilder.h"
#include "ui/UIPopupHandler.h"

namespace {

constexpr float RowHeight = 66;
// Taken from the WinsNeeded table, so adding a threshold lengthens both lists, and the layout
// below has to have room for it.
constexpr int PerList = int(std::size(SocialArchieveManager::WinsNeeded));

UIPopup_Achievements* Create(UIPopupHandler& popups) {
    return platform::CreateKitPopup<UIPopup_Achievements>(
        popups, "UIPopup_Achievements", ui::Txt("Option_Achievements", "Achievements"), 1060, 455,
        [](UIPopup_Achievements& popup, rt::GameObject& card) {
            // With five rows per list, the first header is at -410, its rows start at -360, and
            // the second header lands at -360 + 5 * 66 + 20 = -10.
            float y = -410;
            for (int list = 0; list < 2; ++list) {
                ui::Text(&card, list == 0 ? "HeaderOnline" : "HeaderComputer",
                         list == 0 ? ui::Txt("Achievement_Online", "Online wins")
                                   : ui::Txt("Achievement_Computer", "Wins against the computer"),
                         0, y, 580, 44, ui::text::Body, ui::color::Navy, rt::TextAlign::Left);
                y += 50;
                for (int k = 0; k < PerList; ++k) {
                    // The number runs on through both lists, which keeps the node names distinct
                    // within the card.
                    const std::string name = "Row_" + std::to_string(list * PerList + k);
                    rt::GameObject* row = ui::Node(&card, name, 0, y, 580, RowHeight - 10);
                    ui::Box(row, "BG", ui::sprite::Panel, 0, 0, 580, RowHeight - 10, ui::color::White);
                    UIPopup_Achievements::Row r;
                    r.name = ui::Text(row, "Name", "", -60, 0, 430, RowHeight - 14, ui::text::Small,
                                      ui::color::Navy, rt::TextAlign::Left);
                    r.state = ui::Text(row, "State", "", 190, 0, 150, RowHeight - 14, ui::text::Small,
                                       ui::color::Navy, rt::TextAlign::Right);
                    // The push order fixes the index list * PerList + k that OnOpenPopup uses.
                    popup.m_rows.push_back(r);
                    y += RowHeight;
                }
                y += 20;
            }
        });
}

}  // namespace

bool UIPopup_Achievements::Open(const platform::LocalPlayServicesKit& kit) {
    return platform::OpenKitPopup(POPUP_TYPE::ACHIEVEMENTS, kit, &Create);
}

void UIPopup_Achievements::OnOpenPopup(OnCloseCallback closeCallback) {
    // The callback is moved on here, so it must not be read further down.
    IUIPopup::OnOpenPopup(std::move(closeCallback));
    const PlatformConfig& config = PlatformConfig::Loaded();
    const PlatformHost& host = PlatformHost::Get();
    for (int list = 0; list < 2; ++list) {
        const std::vector<std::string>& ids =
            list == 0 ? config.achievementsVsPlayer : config.achievementsVsAI;
        const int wins = list == 0 ? host.WinCount() : host.WinCountAI();
        for (int k = 0; k < PerList; ++k) {
            const std::size_t index = std::size_t(list * PerList + k);
            // Stops the inner loop if the popup has fewer rows than the tables ask for.
            if (index >= m_rows.size()) break;
            const int needed = SocialArchieveManager::WinsNeeded[k];
            const std::string key =
                list == 0 ? (needed == 1 ? "Achievement_Online_One" : "Achievement_Online_Many")
                          : (needed == 1 ? "Achievement_Computer_One" : "Achievement_Computer_Many");
            const std::string fallback =
                list == 0 ? (needed == 1 ? "Win an online match" : "Win {0} online matches")
                          : (needed == 1 ? "Beat the computer" : "Beat the computer {0} times");
            // The singular fallbacks have no {0}; the others take the threshold there.
            m_rows[index].name->SetText(StringUtil::Format(ui::Txt(key, fallback), needed));
            // Without a kit, or when the configuration lists fewer ids than thresholds, the row
            // counts as locked. The size test must come before the index.
            const bool unlocked = m_kit && std::size_t(k) < ids.size() &&
                                  m_kit->AchievementProgress(ids[std::size_t(k)]) >= 100;
            // Wins are capped at the threshold: 12 wins towards 10 read "10 / 10" while the kit's
            // progress is still below 100.
            m_rows[index].state->SetText(
                unlocked ? ui::Txt("Achievement_Unlocked", "Unlocked")
                         : StringUtil::Format("{0} / {1}", std::min(wins, needed), needed));
            // Set in both cases because the labels are reused when the screen opens again.
            m_rows[index].state->SetColor(unlocked ? rt::Color{0x27 / 255.f, 0xAE / 255.f, 0x60 / 255.f, 1}
                                                   : ui::color::Secondary);
        }
    }
}

void UIPopup_Achievements::Close() {
    platform::CloseKitPopup(POPUP_TYPE::ACHIEVEMENTS);
}
