#pragma once
// The panel of a seat in a match on this device: the seat's name and a picture of its token,
// and its rank once it has finished.
#include <string_view>

#include "match_ui/PlayerUI.h"
#include "runtime/Sprite.h"

class LocalPlayerUI : public PlayerUI {
public:
    static constexpr std::string_view markerTexName = "Marker_0{0}";
    static constexpr std::string_view markerBGTexName = "MarkerBG_0{0}";

    rt::Sprite* markerTopSprite = nullptr;
    rt::Sprite* markerBotSprite = nullptr;
    rt::GameObject* rankObj = nullptr;
    rt::Sprite* rankSprite = nullptr;
    rt::Label* rankLabel = nullptr;

    // Builds the panel under holder (a node holding this component).
    void Build(const PanelLayout& layout);
    void SetUI(Player* player) override;
    void UpdateUI() override;

protected:
    void Update() override;

private:
    int m_shownRank = -1;
};
