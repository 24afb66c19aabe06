/*
 * Shows one seat as its name with either the token picture or, once its rank is above zero, a rank
 * badge. Build makes the parts, SetUI ties the panel to a player, and UpdateUI redraws from that
 * player; Update calls it again when the rank differs from the one last drawn.
 */
#include "match_ui/LocalPlayerUI.h"

#include <algorithm>
#include <string>

#include "engine/Player.h"
#include "match_ui/MatchUIBuilder.h"
#include "shell/StringUtil.h"
#include "shell/Util.h"

void LocalPlayerUI::Build(const PanelLayout& layout) {
    BuildFrame(&GetGameObject(), layout, -28, 32);
    rt::GameObject* token = ui::Node(parent, "Token", layout.TokenX(), 0, 72, 72);
    markerBotSprite = ui::Box(token, "MarkerBG", "", 0, 4, 72, 72);
    markerTopSprite = ui::Box(token, "Marker", "", 0, 0, 58, 58);
    rankObj = ui::Node(parent, "Rank", layout.TokenX(), 0, 72, 72);
    rankSprite = ui::Box(rankObj, "RankBG", "", 0, 0, 76, 76);
    rankLabel = ui::Text(rankObj, "RankLabel", "", 0, 2, 60, 40, ui::text::Body, ui::color::Navy);
    rankObj->SetActive(false);
}

void LocalPlayerUI::SetUI(Player* player) {
    targetPlayer = player;
    if (!player || !player->isPlayed()) {
        SetActive(false);
        return;
    }
    SetActive(true);
    PlayerUI::SetUI(player);
}

void LocalPlayerUI::UpdateUI() {
    if (!targetPlayer) return;
    ui::SetFittedName(nameLabel, ui::SeatName(*targetPlayer), ui::text::Body, ui::text::Small);
    // Colours count from 0 and picture names from 1: colorIndex 2 gives Marker_03 and MarkerBG_03.
    const int number = targetPlayer->colorIndex + 1;
    if (markerTopSprite) markerTopSprite->SetSpriteName(StringUtil::Format(markerTexName, number));
    if (markerBotSprite) markerBotSprite->SetSpriteName(StringUtil::Format(markerBGTexName, number));
    // Update compares against this; if it were not stored, the panel would redraw every frame.
    m_shownRank = targetPlayer->rank;
    const bool ranked = targetPlayer->rank > 0;
    Util::SetActiveObject(rankObj, ranked);
    if (ranked) {
        // Ranks past 3 share the third plate: rank 5 shows RankBG_03 with the label 5.
        if (rankSprite)
            rankSprite->SetSpriteName(StringUtil::Format("RankBG_0{0}", std::min(targetPlayer->rank, 3)));
        if (rankLabel) rankLabel->SetText(std::to_string(targetPlayer->rank));
    }
    // The parent is the Token node, so both token sprites go out together.
    if (markerTopSprite) markerTopSprite->GetGameObject().Parent()->SetActive(!ranked);
}

void LocalPlayerUI::Update() {
    // A seat's rank arrives in the middle of the match; the panel shows it when it does.
    if (targetPlayer && targetPlayer->rank != m_shownRank) UpdateUI();
}
