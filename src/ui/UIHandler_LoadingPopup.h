#pragma once
// The two loading overlays of a popup layer: the large one blocks the whole screen, the small one
// shows that the client waits for the server. No counter: any Close hides, whatever came before.
#include "runtime/Component.h"
#include "runtime/WeakRef.h"

class UIHandler_LoadingPopup : public rt::Component {
public:
    static UIHandler_LoadingPopup* Get();

    void ShowLoadingPopup();
    void CloseLoadingPopup();
    void ShowLoadingPopup_Small();
    void CloseLoadingPopup_Small();
    bool IsLoadingShown() const;
    bool IsSmallLoadingShown() const;

    rt::WeakRef<rt::GameObject> m_loadingPopup;
    rt::WeakRef<rt::GameObject> m_loadingPopupSmall;
};
