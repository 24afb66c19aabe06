#pragma once
// The connection's user interface when nothing is shown: texts come from the loaded
// localisation, boxes go to the log (nobody confirms them), overlays do nothing.
#include "network/INetworkUI.h"

class SilentNetworkUI : public INetworkUI {
public:
    std::string Text(std::string_view key) override;
    void ConfirmBox(const std::string& title, const std::string& message,
                    std::function<void()> onConfirm) override;
    void ConnectionLost() override;
    void ShowLoading() override {}
    void CloseLoading() override {}
    void ShowLoadingSmall() override {}
    void CloseLoadingSmall() override {}
};
