#pragma once
// An orthographic camera for one layer: root objects whose Layer() equals the camera's culling
// layer (and everything under them) are drawn and tapped through it; other layers (the
// interface) are not affected. The camera's object position is the point shown at the screen
// centre; the view size is how much of the design view it shows (1: all of it; 0.3: a third,
// magnified) — the zoom on a capturing token is a camera moving to the token with a smaller
// view size. Without a camera for its layer, a tree is drawn as it stands.
#include "runtime/Affine.h"
#include "runtime/Component.h"

namespace rt {

class Camera : public Component {
public:
    Camera() = default;
    explicit Camera(int cullingLayer) : m_layer(cullingLayer) {}

    float ViewSize() const { return m_viewSize; }
    void SetViewSize(float size) { m_viewSize = size > 0.001f ? size : 0.001f; }
    int CullingLayer() const { return m_layer; }
    void SetCullingLayer(int layer) { m_layer = layer; }

    // World to view: what the draw list and input use for the camera's layer.
    Affine ViewMatrix() const;

private:
    float m_viewSize = 1;
    int m_layer = 1;
};

}  // namespace rt
