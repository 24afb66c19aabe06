#pragma once
// The connection's user interface in the client: its boxes and overlays are those of the current
// scene's popup layer. A scene without a layer shows nothing and the box goes to the log.
//
// A drop the client did not ask for is answered by one new connection that signs in again by
// itself; only when that fails does the player see one box, which leads back to the sign-in. A
// match against the computer or on one device goes on without the server and hears of it back in
// the lobby; an online match ends with the notice that its stake was returned.
#include "network/SilentNetworkUI.h"

namespace rt {
class GameObject;
class Runtime;
}  // namespace rt

class PopupNetworkUI : public SilentNetworkUI {
public:
    void ConfirmBox(const std::string& title, const std::string& message,
                    std::function<void()> onConfirm) override;
    void ConnectionLost() override;
    void ResumeFailed() override;
    void OnFrame() override;
    void ShowLoading() override;
    void CloseLoading() override;
    void ShowLoadingSmall() override;
    void CloseLoadingSmall() override;

    // The client's persistent network object, showing through the popup layer.
    static rt::GameObject* CreateNetworkObject(rt::Runtime& runtime);

private:
    // A loss met in a local match, told once the lobby is back.
    bool m_lostInLocalMatch = false;
};
