#pragma once
// A horizontal bar: a background sprite over the whole rect and a foreground sprite over the
// part given by the value (0..1, from the left).
#include <string>
#include <vector>

#include "runtime/Widget.h"

namespace rt {

class ProgressBar : public Widget {
public:
    ProgressBar() = default;
    ProgressBar(std::string background, std::string foreground)
        : m_background(std::move(background)), m_foreground(std::move(foreground)) {}

    float Value() const { return m_value; }
    void SetValue(float value);  // clamped to 0..1; not-a-number counts as 0
    void SetSprites(std::string background, std::string foreground);
    void SetForegroundColor(Color color) { m_foregroundColor = color; }

    void Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const override;

private:
    float m_value = 1;
    std::string m_background = "bar_bg";
    std::string m_foreground = "bar_fg";
    Color m_foregroundColor;
};

}  // namespace rt
