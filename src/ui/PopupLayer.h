#pragma once
// A scene's popup layer: the root tagged "uiroot_popup" with the popup registry, the message box
// and the two loading overlays. Scenes create it, then add their popups under Root() and register
// them with UIPopupHandler::AddPopup.
#include "runtime/Runtime.h"

class UIPopupHandler;
class UIHandler_MsgBox;
class UIHandler_LoadingPopup;

struct PopupLayer {
    // Drawing depths: popups above the scene, the overlays above popups, and the box above
    // everything, so that an overlay left up never covers a box that must be answered.
    static constexpr int PopupDepth = 100;
    static constexpr int LoadingDepth = 200;
    static constexpr int MessageBoxDepth = 300;

    rt::GameObject* root = nullptr;
    UIPopupHandler* popups = nullptr;
    UIHandler_MsgBox* msgBox = nullptr;
    UIHandler_LoadingPopup* loading = nullptr;

    static PopupLayer Create(rt::Runtime& runtime);
};
