#pragma once
// One tab of the store (coins or crystals): the free video with the count left, and the cover
// over it when none is left. Redrawn each time it shows, and on the frame after a change.
#include "runtime/Component.h"

namespace rt {
class Label;
}

class UIStore_Tab : public rt::Component {
public:
    void RefreshInfo();

    bool m_isCrystal = false;
    rt::GameObject* m_adsGetCoin = nullptr;  // the cover
    rt::Label* m_adsEnableCountLabel = nullptr;
    bool m_dirtyInfo = false;

protected:
    void OnEnable() override;
    void Update() override;
};
