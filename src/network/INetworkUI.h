#pragma once
// What the connection shows the user: localised texts, the confirm box and the two loading
// overlays. The connection owner holds one (NetworkHandler::SetNetworkUI); the client installs
// one over its popup layer, a program without screens keeps the silent one that only logs.
#include <functional>
#include <string>
#include <string_view>

class INetworkUI {
public:
    virtual ~INetworkUI() = default;

    // The localised text of `key`; the key itself when no text is loaded for it.
    virtual std::string Text(std::string_view key) = 0;

    // A box with one button; `onConfirm` runs when the user confirms it.
    virtual void ConfirmBox(const std::string& title, const std::string& message,
                            std::function<void()> onConfirm) = 0;

    // The server closed the connection or it broke after it was open (not the client's own close).
    virtual void ConnectionLost() = 0;
    // The one new connection and sign-in made by itself after a drop did not succeed.
    virtual void ResumeFailed() {}
    // Once per frame, before the connection's poll.
    virtual void OnFrame() {}

    // The large overlay blocks the whole screen, the small one shows that the client waits.
    virtual void ShowLoading() = 0;
    virtual void CloseLoading() = 0;
    virtual void ShowLoadingSmall() = 0;
    virtual void CloseLoadingSmall() = 0;

protected:
    INetworkUI() = default;
    INetworkUI(const INetworkUI&) = default;
    INetworkUI& operator=(const INetworkUI&) = default;
};
