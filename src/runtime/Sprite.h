#pragma once
// A picture from the sprite atlas by name, tinted, filling the object's rect. The renderer knows
// the names (drawn in code or loaded); an empty name draws nothing.
#include <string>
#include <vector>

#include "runtime/Widget.h"

namespace rt {

class Sprite : public Widget {
public:
    Sprite() = default;
    explicit Sprite(std::string name) : m_name(std::move(name)) {}

    const std::string& SpriteName() const { return m_name; }
    void SetSpriteName(std::string name) { m_name = std::move(name); }
    // The sprite's size is its object's size.
    void SetSize(float width, float height) { GetGameObject().SetSize(width, height); }
    // Part of the width shown, from the left (bars, fills): 0..1.
    float FillAmount() const { return m_fill; }
    void SetFillAmount(float fill);

    void Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const override;

private:
    std::string m_name;
    float m_fill = 1;
};

}  // namespace rt
