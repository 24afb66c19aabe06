#pragma once
// The base of components that draw: a colour and a depth among the widgets of the same panel.
// A widget draws the rect of its object (GameObject::SetSize, centred on the object's position).
#include <vector>

#include "runtime/Affine.h"
#include "runtime/Component.h"
#include "runtime/IRenderer.h"

namespace rt {

// Where and how a widget is drawn this frame, worked out by the tree walk.
struct WidgetPlacement {
    Affine world;     // object to world (design units, origin at the screen centre)
    float alpha = 1;  // the object's alpha multiplied down the tree
    float dim = 1;    // below a disabled button: its colours are darkened
};

class Widget : public Component {
public:
    int Depth() const { return m_depth; }
    // Higher draws on top, within one panel (Panel depth decides between panels).
    void SetDepth(int depth) { m_depth = depth; }
    Color GetColor() const { return m_color; }
    void SetColor(Color color) { m_color = color; }
    void SetAlpha(float alpha) { m_color.a = alpha; }

    // Appends this widget's commands; the base draws nothing.
    virtual void Draw(const WidgetPlacement& at, std::vector<DrawCommand>& out) const;

protected:
    // The object's rect placed by `at`, and the colour with the placement's alpha and dimming.
    Rect PlacedRect(const WidgetPlacement& at) const;
    Rect PlacedRect(const WidgetPlacement& at, float width, float height, float offsetX) const;
    Color PlacedColor(const WidgetPlacement& at, Color color) const;

private:
    int m_depth = 0;
    Color m_color;
};

}  // namespace rt
