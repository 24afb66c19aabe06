/*
 * Turns the object tree into a sorted list of draw commands, and finds the pointer target under a
 * point. Both jobs go through WalkRoots, which gathers the cameras and then has Walk carry
 * transform, alpha, dimming, panel depth and clip down from parent to child, calling a visitor for
 * each active object. Build collects commands in a scratch list, sorts their DrawItems and moves
 * them out between clip commands. HitTest ranks targets by the same order as it walks, so the two
 * orderings must change together.
 */
#include "runtime/WidgetDrawer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

#include "runtime/Button.h"
#include "runtime/Camera.h"
#include "runtime/InputField.h"
#include "runtime/Panel.h"
#include "runtime/Runtime.h"
#include "runtime/ScrollView.h"
#include "runtime/Widget.h"

namespace rt {
namespace {

constexpr float PressedScale = 0.95f;
constexpr float DisabledDim = 0.55f;

// What a parent hands down. Walk changes a copy for each object, so siblings never see each
// other's values. An absent clip means unclipped, while a clip of zero size hides what lies below
// it.
struct NodeState {
    Affine world;
    float alpha = 1;
    float dim = 1;
    int panelDepth = 0;
    std::optional<Rect> clip;
};

// An empty overlap must stay a rect, since no value would mean unclipped: {0, 0, 100, 100} with
// {200, 0, 50, 50} gives x0 = 200 and x1 = 100, so the width is held at 0.
std::optional<Rect> Intersect(const std::optional<Rect>& a, const Rect& b) {
    if (!a) return b;
    const float x0 = std::max(a->x, b.x), y0 = std::max(a->y, b.y);
    const float x1 = std::min(a->x + a->w, b.x + b.w), y1 = std::min(a->y + a->h, b.y + b.h);
    return Rect{x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

// Shifts the origin from the screen centre to where x and y begin, then from the object's centre
// to its corner: an unscaled 100 by 40 object at world (0, 0) starts at DesignWidth / 2 - 50,
// DesignHeight / 2 - 20.
Rect ScreenRectOf(const GameObject& o, const Affine& world) {
    const float w = o.Width() * world.ScaleX(), h = o.Height() * world.ScaleY();
    return {world.tx + Runtime::DesignWidth / 2 - w / 2, world.ty + Runtime::DesignHeight / 2 - h / 2, w, h};
}

// Depth-first walk of active objects; visit(object, state, order) for each.
template <class Visit>
void Walk(GameObject& o, const NodeState& parent, std::uint32_t& order, Visit& visit) {
    // Returning here leaves out the whole subtree and uses up no order number.
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    NodeState s = parent;
    Affine local = o.LocalMatrix();
    s.alpha *= o.Alpha();
    bool clips = false;
    if (o.Kinds() & (Component::IsPanel | Component::IsButton | Component::IsScrollView)) {
        for (const auto& c : o.Components()) {
            Component* comp = c.get();
            if (comp->IsDestroyed()) continue;
            if ((comp->Kinds() & Component::IsPanel) && comp->Enabled()) {
                s.panelDepth = static_cast<Panel*>(comp)->Depth();
            }
            if (comp->Kinds() & Component::IsButton) {
                auto* button = static_cast<Button*>(comp);
                // A disabled button still counts, unlike a disabled panel or scroll view. Nested
                // ones multiply: 0.55 * 0.55 = 0.3025.
                if (!button->Enabled()) s.dim *= DisabledDim;
                // Multiplied on the right, the scale acts about the object's own origin, and its
                // children shrink with it: 200 units become 190.
                if (button->IsPressed()) local = local * Affine::FromTRS(0, 0, 0, PressedScale, PressedScale);
            }
            if ((comp->Kinds() & Component::IsScrollView) && comp->Enabled()) clips = true;
        }
    }
    s.world = parent.world * local;
    // The visit comes before the clip is narrowed, so a scroll view's own object is bound only by
    // the clips above it.
    visit(o, s, order++);
    // What lies below a scroll view is clipped to it.
    if (clips) s.clip = Intersect(s.clip, ScreenRectOf(o, s.world));
    // Visits only read the tree, so no copy of the child list is needed.
    for (std::size_t i = 0; i < o.ChildCount(); ++i) Walk(*o.Child(i), s, order, visit);
}

DrawCommand ClipCommand(DrawCommand::Kind kind, Rect rect = {}) {
    DrawCommand c;
    c.kind = kind;
    c.rect = rect;
    return c;
}

// The active, enabled cameras, found by their kind bits (a walk without casts).
void CollectCameras(const GameObject& o, std::vector<const Camera*>& out) {
    if (!o.ActiveInHierarchy() || o.IsDestroyed()) return;
    if (o.Kinds() & Component::IsCamera) {
        for (const auto& c : o.Components()) {
            if ((c->Kinds() & Component::IsCamera) && c->Enabled() && !c->IsDestroyed()) {
                out.push_back(static_cast<const Camera*>(c.get()));
            }
        }
    }
    for (std::size_t i = 0; i < o.ChildCount(); ++i) CollectCameras(*o.Child(i), out);
}

// Each root starts from its layer's camera view, or from no transform.
template <class Visit>
void WalkRoots(Runtime& runtime, Visit& visit) {
    thread_local std::vector<const Camera*> cameras;
    cameras.clear();
    // All roots are searched before any is walked, since the camera for one root may sit under a
    // later one. The first match in tree order wins.
    for (GameObject* root : runtime.Roots()) CollectCameras(*root, cameras);
    std::uint32_t order = 0;
    for (GameObject* root : runtime.Roots()) {
        NodeState start;
        for (const Camera* camera : cameras) {
            if (camera->CullingLayer() == root->Layer()) {
                start.world = camera->ViewMatrix();
                break;
            }
        }
        Walk(*root, start, order, visit);
    }
}

struct DrawItem {
    int panelDepth;
    int widgetDepth;
    std::uint32_t order;
    std::optional<Rect> clip;
    // An index and not a pointer, because scratch may reallocate while later widgets append to it.
    std::size_t first, count;  // commands in the scratch list
};

}  // namespace

void WidgetDrawer::Build(Runtime& runtime, std::vector<DrawCommand>& out) {
    out.clear();
    // Kept between frames so a steady screen allocates nothing.
    thread_local std::vector<DrawCommand> scratch;
    thread_local std::vector<DrawItem> items;
    scratch.clear();
    items.clear();
    auto visit = [&](GameObject& o, const NodeState& s, std::uint32_t order) {
        if (!(o.Kinds() & (Component::IsWidget | Component::IsInputField))) return;
        const WidgetPlacement at{s.world, s.alpha, s.dim};
        for (const auto& c : o.Components()) {
            if (!(c->Kinds() & (Component::IsWidget | Component::IsInputField))) continue;
            if (!c->Enabled() || c->IsDestroyed()) continue;
            const std::size_t before = scratch.size();
            int depth = 0;
            if (c->Kinds() & Component::IsWidget) {
                auto* widget = static_cast<Widget*>(c.get());
                widget->Draw(at, scratch);
                depth = widget->Depth();
            } else {
                static_cast<InputField*>(c.get())->Draw(at, scratch);
            }
            if (scratch.size() > before) {
                items.push_back({s.panelDepth, depth, order, s.clip, before, scratch.size() - before});
            }
        }
    };
    WalkRoots(runtime, visit);
    // Panel depth outranks widget depth: panel 1, widget 0 comes after panel 0, widget 9.
    // Components of one object share an order number, so the stable sort is what keeps them in
    // component order at equal depth.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.panelDepth != b.panelDepth) return a.panelDepth < b.panelDepth;
        if (a.widgetDepth != b.widgetDepth) return a.widgetDepth < b.widgetDepth;
        return a.order < b.order;
    });
    // An item's clip is already the intersection of the scroll views above it, so clips are not
    // nested here: the open one is popped before the next is pushed, and neighbours with equal
    // clips share one pair.
    std::optional<Rect> open;
    for (const DrawItem& item : items) {
        if (item.clip != open) {
            if (open) out.push_back(ClipCommand(DrawCommand::Kind::PopClip));
            if (item.clip) out.push_back(ClipCommand(DrawCommand::Kind::PushClip, *item.clip));
            open = item.clip;
        }
        // A fully clipped item is left out.
        if (item.clip && (item.clip->w <= 0 || item.clip->h <= 0)) continue;
        for (std::size_t i = 0; i < item.count; ++i) out.push_back(std::move(scratch[item.first + i]));
    }
    if (open) out.push_back(ClipCommand(DrawCommand::Kind::PopClip));
}

PointerHandler* WidgetDrawer::HitTest(Runtime& runtime, Vec2 p) {
    PointerHandler* best = nullptr;
    int bestPanel = std::numeric_limits<int>::min(), bestDepth = 0;
    auto visit = [&](GameObject& o, const NodeState& s, std::uint32_t) {
        if (!(o.Kinds() & Component::IsPointerHandler)) return;
        // The first accepting handler stands for the object. Its depth is the highest among the
        // object's enabled widgets, or 0 without any; the lowest int marks that none was found.
        PointerHandler* handler = nullptr;
        int depth = std::numeric_limits<int>::min();
        for (const auto& c : o.Components()) {
            if (!c->Enabled() || c->IsDestroyed()) continue;
            if (c->Kinds() & Component::IsPointerHandler) {
                auto* h = static_cast<PointerHandler*>(c.get());
                if (!handler && h->AcceptsPointer()) handler = h;
            }
            if (c->Kinds() & Component::IsWidget)
                depth = std::max(depth, static_cast<Widget*>(c.get())->Depth());
        }
        if (!handler) return;
        if (depth == std::numeric_limits<int>::min()) depth = 0;
        if (!ScreenRectOf(o, s.world).Contains(p.x, p.y)) return;
        if (s.clip && !s.clip->Contains(p.x, p.y)) return;
        // Later in tree order wins ties: it is drawn on top.
        if (!best || s.panelDepth > bestPanel || (s.panelDepth == bestPanel && depth >= bestDepth)) {
            best = handler;
            bestPanel = s.panelDepth;
            bestDepth = depth;
        }
    };
    WalkRoots(runtime, visit);
    return best;
}

}  // namespace rt

namespace rt {

// Takes the first matching camera just as WalkRoots does, so the result is the view that roots of
// this layer are drawn with.
Affine WidgetDrawer::ViewFor(Runtime& runtime, int layer) {
    std::vector<const Camera*> cameras;
    for (GameObject* root : runtime.Roots()) CollectCameras(*root, cameras);
    for (const Camera* camera : cameras) {
        if (camera->CullingLayer() == layer) return camera->ViewMatrix();
    }
    return {};
}

}  // namespace rt
