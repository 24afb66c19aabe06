#pragma once
// A short notice at the bottom of the screen, kept across scene loads; it fades after a few
// seconds. Sharing uses it to say that the text is on the clipboard.
#include <string>

#include "runtime/Component.h"
#include "runtime/Label.h"

namespace platform {

class ShareNotice : public rt::Component {
public:
    static constexpr std::string_view ObjectName = "ShareNotice";
    static constexpr int Depth = 260;
    static constexpr float ShownSeconds = 2.5f;

    // Shows the text in the current runtime (making the notice on first use).
    static void Show(const std::string& text);
    const std::string& Text() const;

protected:
    void Update() override;

private:
    void Build();

    rt::GameObject* m_view = nullptr;
    rt::Label* m_label = nullptr;
    float m_left = 0;
};

}  // namespace platform
