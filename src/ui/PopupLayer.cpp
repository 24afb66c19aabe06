/*
 * Assembles a scene's popup layer as a tree of objects under one tagged root. The root carries the
 * three handler components, and the message box and the loading overlays hang below it on panels
 * of their own, so each is drawn at its own depth. Create builds the handlers first, then hands
 * them the views it makes, which all start hidden and are later switched on through those
 * handlers.
 */
#include "ui/PopupLayer.h"

#include "runtime/Panel.h"
#include "runtime/PointerHandler.h"
#include "runtime/TweenRotation.h"
#include "shell/SW_TAG.h"
#include "ui/UIBuilder.h"
#include "ui/UIHandler_LoadingPopup.h"
#include "ui/UIHandler_MsgBox.h"
#include "ui/UIPopupHandler.h"

namespace {

// Adds nothing to the base handler; its presence on the large overlay's dim is what stops taps
// there.
class TapBlocker : public rt::PointerHandler {};

// Builds the box under a holder that stays active and carries the panel, while only the frame
// below it is switched on and off. The null onClose leaves out the corner close button, so the
// player leaves the box through one of its three buttons.
UIComMessageBox* BuildMessageBox(rt::GameObject* parent) {
    rt::GameObject* holder = ui::Node(parent, "MessageBox");
    holder->AddComponent<rt::Panel>(PopupLayer::MessageBoxDepth);
    ui::PopupFrame frame = ui::MakePopupFrame(holder, "Box", "", 480, nullptr);
    auto* box = frame.root->AddComponent<UIComMessageBox>();
    box->m_labelTilte = frame.title;
    box->m_lableMessage =
        ui::Text(frame.card, "Message", "", 0, -20, 560, 260, ui::text::Body, ui::color::Navy);
    // Enter answers to whichever of OK and Confirm shows.
    box->m_goBtnOk = &ui::MakeButton(frame.card, "BtnOk", "OK", -150, 170, 260, 88, [box] {
                          // The button lambdas keep a raw pointer to the box, which works because
                          // the buttons are descendants of the object that carries it.
                          box->OnClick_Ok();
                      })->GetGameObject();
    box->m_goBtnCancel = &ui::MakeButton(
                              frame.card, "BtnCancel", "Cancel", 150, 170, 260, 88,
                              [box] { box->OnClick_Cancel(); }, ui::ButtonStyle::Secondary)
                              ->GetGameObject();
    // Confirm sits alone in the centre, while OK and Cancel stand at -150 and 150. With a width of
    // 260 those two span -280 to -20 and 20 to 280, so Confirm overlaps both and must not be shown
    // together with them.
    box->m_goBtnConfirm = &ui::MakeButton(frame.card, "BtnConfirm", "OK", 0, 170, 300, 88, [box] {
                               box->OnClick_Confirm();
                           })->GetGameObject();
    box->m_goBtnOk->GetComponent<rt::Button>()->SetDefault(true);
    box->m_goBtnConfirm->GetComponent<rt::Button>()->SetDefault(true);
    frame.root->SetActive(false);
    return box;
}

rt::GameObject* BuildSpinner(rt::GameObject* parent, float size) {
    rt::Sprite* spinner = ui::Box(parent, "Spinner", ui::sprite::Spinner, 0, 0, size, size, ui::color::White);
    auto* spin = spinner->GetGameObject().AddComponent<rt::TweenRotation>(0.f, 360.f, 1.f);
    spin->SetStyle(rt::Tweener::Style::Loop);
    // The overlays start hidden, so the rotation has to start when its object is enabled, not just
    // once at creation.
    spin->SetPlayOnEnable(true);
    return &spinner->GetGameObject();
}

}  // namespace

PopupLayer PopupLayer::Create(rt::Runtime& runtime) {
    PopupLayer layer;
    layer.root = runtime.CreateObject("uiroot_popup");
    // The handlers' static Get methods look the layer up by this tag, so without it they would not
    // find their components.
    layer.root->SetTag(std::string(SW_TAG::UIROOT_POPUP));
    layer.root->AddComponent<rt::Panel>(PopupDepth);
    layer.popups = layer.root->AddComponent<UIPopupHandler>();
    layer.msgBox = layer.root->AddComponent<UIHandler_MsgBox>();
    layer.loading = layer.root->AddComponent<UIHandler_LoadingPopup>();

    layer.msgBox->m_msgBox = BuildMessageBox(layer.root);

    rt::GameObject* overlays = ui::Node(layer.root, "Loading");
    overlays->AddComponent<rt::Panel>(LoadingDepth);

    // Large: the whole screen dimmed and blocked.
    rt::GameObject* large =
        ui::Node(overlays, "LoadingLarge", 0, 0, rt::Runtime::DesignWidth, rt::Runtime::DesignHeight);
    ui::Box(large, "Dim", ui::sprite::Dim, 0, 0, rt::Runtime::DesignWidth, rt::Runtime::DesignHeight,
            ui::color::Dim)
        ->GetGameObject()
        .AddComponent<TapBlocker>();
    BuildSpinner(large, 120);
    large->SetActive(false);
    layer.loading->m_loadingPopup = large;

    // Small: a spinner in a corner badge; it does not block the screen.
    rt::GameObject* small = ui::Node(overlays, "LoadingSmall", 280, 560, 110, 110);
    ui::Box(small, "Badge", ui::sprite::Panel, 0, 0, 110, 110, ui::color::Navy);
    BuildSpinner(small, 70);
    small->SetActive(false);
    layer.loading->m_loadingPopupSmall = small;
    return layer;
}
