#pragma once
// A scene's popup layer: the root tagged "uiroot_popup" with the popup registry, the message box
// and the two loading overlays. Scenes create it, then add their popups under Root() and register
// them with UIPopupHandler::AddPopup.
#include "runtime/Runtime.h"

class UIPopupHandler;
class UIHandler_MsgBox;
class UIHandler_LoadingPopup;

struct PopupLayer {
    // Drawing depths: popups above the scene, the box above popups, overlays above everything.
    static constexpr int PopupDepth = 100;
    static constexpr int MessageBoxDepth = 200;
    static constexpr int LoadingDepth = 300;

    rt::GameObject* root = nullptr;
    UIPopupHandler* popups = nullptr;
    UIHandler_MsgBox* msgBox = nullptr;
    UIHandler_LoadingPopup* loading = nullptr;

    static PopupLayer Create(rt::Runtime& runtime);
};
