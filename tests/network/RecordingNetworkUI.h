#pragma once
// What the connection would show: the one box (a new one replaces the old, as on screen) and the
// two overlays. Texts come from the loaded localisation, as in the client.
#include <functional>
#include <string>

#include "network/SilentNetworkUI.h"

namespace nettest {

class RecordingNetworkUI : public SilentNetworkUI {
public:
    struct State {
        bool boxShown = false;
        std::string title;
        std::string message;
        std::function<void()> onConfirm;
        bool loading = false;
        bool loadingSmall = false;
        int boxes = 0;  // boxes shown so far
    };

    explicit RecordingNetworkUI(State& state) : m_state(state) {}

    void ConfirmBox(const std::string& title, const std::string& message,
                    std::function<void()> onConfirm) override {
        m_state.boxShown = true;
        m_state.title = title;
        m_state.message = message;
        m_state.onConfirm = std::move(onConfirm);
        ++m_state.boxes;
    }
    void ShowLoading() override { m_state.loading = true; }
    void CloseLoading() override { m_state.loading = false; }
    void ShowLoadingSmall() override { m_state.loadingSmall = true; }
    void CloseLoadingSmall() override { m_state.loadingSmall = false; }

private:
    State& m_state;
};

}  // namespace nettest
