#pragma once
// What the play services' screens share: made in the current scene's popup layer on first use,
// closed by their close and OK buttons, and handed the kit to read each time they open.
#include <functional>
#include <string>

#include "runtime/Button.h"
#include "ui/UIBuilder.h"
#include "ui/UIPopupHandler.h"

namespace platform {

class LocalPlayServicesKit;

// The popup `Popup` on a new frame in `popups`' layer; `body` lays out the card, then the OK
// button goes at `okY` and the popup is registered, hidden.
template <class Popup>
Popup* CreateKitPopup(UIPopupHandler& popups, const std::string& name, const std::string& title, float height,
                      float okY, const std::function<void(Popup&, rt::GameObject& card)>& body) {
    ui::PopupFrame frame = ui::MakePopupFrame(&popups.GetGameObject(), name, title, height, [] {});
    auto* popup = frame.root->AddComponent<Popup>();
    frame.close->SetOnClick([popup] { popup->Close(); });
    body(*popup, *frame.card);
    ui::MakeButton(frame.card, "BtnOk", ui::Txt("Common_OK", "OK"), 0, okY, 300, 88, [popup] {
        popup->Close();
    })->SetDefault(true);
    frame.root->SetActive(false);
    popups.AddPopup(popup);
    return popup;
}

// Opens the screen of `type` for `kit`, made by `create` the first time; false without a layer.
template <class Popup>
bool OpenKitPopup(POPUP_TYPE type, const LocalPlayServicesKit& kit, Popup* (*create)(UIPopupHandler&)) {
    UIPopupHandler* popups = UIPopupHandler::Get();
    if (!popups) return false;
    auto* popup = popups->GetPopup<Popup>(type);
    if (!popup) popup = create(*popups);
    popup->m_kit = &kit;
    popups->OpenPopup(type);
    return true;
}

inline void CloseKitPopup(POPUP_TYPE type) {
    if (UIPopupHandler* popups = UIPopupHandler::Get()) popups->ClosePopup(type);
}

}  // namespace platform
