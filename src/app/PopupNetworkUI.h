#pragma once
// The connection's user interface in the client: its boxes and overlays are those of the current
// scene's popup layer. A scene without a layer shows nothing and the box goes to the log.
#include "network/SilentNetworkUI.h"

namespace rt {
class GameObject;
class Runtime;
}  // namespace rt

class PopupNetworkUI : public SilentNetworkUI {
public:
    void ConfirmBox(const std::string& title, const std::string& message,
                    std::function<void()> onConfirm) override;
    // Outside the sign-in, a box whose confirmation goes back to the login scene; a match
    // against the computer goes on without the server.
    void ConnectionLost() override;
    void ShowLoading() override;
    void CloseLoading() override;
    void ShowLoadingSmall() override;
    void CloseLoadingSmall() override;

    // The client's persistent network object, showing through the popup layer.
    static rt::GameObject* CreateNetworkObject(rt::Runtime& runtime);
};
