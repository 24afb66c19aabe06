#pragma once
// What the connection shows the user: the one message box and the two loading overlays of the
// current popup layer, and localised texts. Each call does nothing when the scene has no layer.
#include <functional>
#include <string>
#include <string_view>

class NetworkUI {
public:
    // The localised text of `key`; the key itself when no text is loaded for it.
    static std::string Text(std::string_view key);

    static void ConfirmBox(const std::string& title, const std::string& message,
                           std::function<void()> onConfirm = nullptr);

    static void ShowLoading();
    static void CloseLoading();
    static void ShowLoadingSmall();
    static void CloseLoadingSmall();
};
