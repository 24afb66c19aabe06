/*
 * Keeps the object tree and derives from it what each object inherits: activity, transform, alpha
 * and destruction. Changes of activity run down the tree through RefreshActive, which has
 * RefreshComponent bring each component's callbacks in line with its state. Transforms and alpha
 * are not cached but multiplied up the parent chain on each call. Destruction only sets flags here
 * and leaves a request with the runtime.
 */
#include "runtime/GameObject.h"

#include <algorithm>

#include "runtime/Button.h"
#include "runtime/Camera.h"
#include "runtime/Component.h"
#include "runtime/InputField.h"
#include "runtime/Panel.h"
#include "runtime/Runtime.h"
#include "runtime/ScrollView.h"
#include "runtime/Widget.h"
#include "runtime/WidgetDrawer.h"

namespace rt {

GameObject::GameObject(Key, Runtime& runtime, std::string name)
    : m_runtime(runtime), m_name(std::move(name)) {}

GameObject::~GameObject() = default;

std::string GameObject::Path() const {
    std::string path = m_name;
    for (const GameObject* p = m_parent; p; p = p->m_parent) path = p->m_name + "/" + path;
    return path;
}

bool GameObject::IsPersistent() const {
    const GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return o->m_persistent;
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->m_parent) o = o->m_parent;
    return *o;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner must be set before RefreshComponent below, since Awake and OnEnable may use the
    // object and its runtime.
    c.m_gameObject = this;
    Component* p = &c;
    c.m_kinds = std::uint8_t((dynamic_cast<Widget*>(p) ? Component::IsWidget : 0) |
                             (dynamic_cast<PointerHandler*>(p) ? Component::IsPointerHandler : 0) |
                             (dynamic_cast<Panel*>(p) ? Component::IsPanel : 0) |
                             (dynamic_cast<Button*>(p) ? Component::IsButton : 0) |
                             (dynamic_cast<ScrollView*>(p) ? Component::IsScrollView : 0) |
                             (dynamic_cast<InputField*>(p) ? Component::IsInputField : 0) |
                             (dynamic_cast<Camera*>(p) ? Component::IsCamera : 0));
    m_kinds |= c.m_kinds;
    c.m_addedFrame = m_runtime.FrameCount();
    // A component added to an object already marked destroyed is marked as well, so it is never
    // awoken.
    c.m_destroyPending = m_destroyPending;
    m_components.push_back(std::move(component));
    m_runtime.Register(&c);
    RefreshComponent(c);
}

// Compares the wanted state with the callbacks already made and runs only the missing ones, so
// repeated calls are harmless. Each flag is set before its callback, because the callback may come
// back here through SetEnabled or SetActive.
void GameObject::RefreshComponent(Component& c) {
    if (c.m_destroyPending && !c.m_enabledCalled) return;
    if (m_activeInHierarchy && !c.m_awoken && !c.m_destroyPending) {
        c.m_awoken = true;
        Runtime::Invoke(c, &Component::Awake);
    }
    // Worked out after Awake, so a component that disables itself there gets no OnEnable.
    const bool want = c.m_awoken && c.m_enabled && m_activeInHierarchy && !c.m_destroyPending;
    if (want && !c.m_enabledCalled) {
        c.m_enabledCalled = true;
        Runtime::Invoke(c, &Component::OnEnable);
    } else if (!want && c.m_enabledCalled) {
        c.m_enabledCalled = false;
        Runtime::Invoke(c, &Component::OnDisable);
    }
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active) return;
    m_activeSelf = active;
    RefreshActive();
}

void GameObject::RefreshActive() {
    const bool now = m_activeSelf && (!m_parent || m_parent->m_activeInHierarchy);
    // Children depend on this value alone from above, so when it is unchanged the subtree needs no
    // visit.
    if (now == m_activeInHierarchy) return;
    m_activeInHierarchy = now;
    // Callbacks may add components or children; walk by index and re-read the live state.
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        RefreshComponent(c);
        // Reads the member again rather than the local value, as a callback may have reactivated
        // the object.
        if (!m_activeInHierarchy) m_runtime.m_routines.StopAll(&c);
    }
    // A copy, because callbacks may change the child list; a child that has moved elsewhere
    // meanwhile is skipped.
    const std::vector<GameObject*> children = m_children;
    for (GameObject* child : children) {
        if (child->m_parent == this) child->RefreshActive();
    }
}

bool GameObject::IsDescendantOf(const GameObject& other) const {
    for (const GameObject* p = m_parent; p; p = p->m_parent) {
        if (p == &other) return true;
    }
    return false;
}

bool GameObject::SetParent(GameObject* parent, bool keepWorld) {
    if (parent == m_parent) return true;
    // Refuses a parent from the object's own subtree, which would close a loop and make every walk
    // up the parents endless.
    if (parent == this || (parent && parent->IsDescendantOf(*this))) return false;
    if (parent && &parent->m_runtime != &m_runtime) return false;
    // Taken before the links change, as it depends on the old parents.
    const Affine world = WorldMatrix();
    if (m_parent) {
        std::erase(m_parent->m_children, this);
    } else {
        m_runtime.RemoveRoot(this);
    }
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        // Joining a parent marked for destruction means being destroyed with it.
        if (parent->m_destroyPending) MarkDestroyed();
    } else {
        m_runtime.AddRoot(this);
    }
    if (keepWorld) {
        // Solves parent * local = world for the local part. Under an unrotated parent at x 100
        // with scale 2, a world x of 140 gives a local x of 20, and a world scale of 1 gives 0.5.
        // The z position is kept.
        const Affine local = (parent ? parent->WorldMatrix().Inverse() : Affine{}) * world;
        m_position.x = local.tx;
        m_position.y = local.ty;
        m_rotation = local.RotationDegrees();
        m_scale.x = local.ScaleX();
        m_scale.y = local.ScaleY();
    }
    RefreshActive();
    return true;
}

std::size_t GameObject::SiblingIndex() const {
    const auto& list = m_parent ? m_parent->m_children : m_runtime.m_roots;
    return std::size_t(std::find(list.begin(), list.end(), this) - list.begin());
}

void GameObject::SetSiblingIndex(std::size_t index) {
    auto& list = m_parent ? m_parent->m_children : m_runtime.m_roots;
    std::erase(list, this);
    // The index counts the list without this object: moving A to 1 in A, B, C gives B, A, C.
    // Anything past the end puts it last.
    index = std::min(index, list.size());
    list.insert(list.begin() + std::ptrdiff_t(index), this);
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        const auto slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so a leading, doubled or trailing slash makes no difference.
        if (part.empty()) continue;
        const GameObject* next = nullptr;
        for (const GameObject* child : at->m_children) {
            // The first live child of that name is taken for good; a namesake further on is not
            // tried if the rest of the path fails.
            if (child->m_name == part && !child->m_destroyPending) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return at == this ? nullptr : const_cast<GameObject*>(at);
}

// Searches depth first: a match deep under an earlier child wins over a later direct child.
// Destroyed objects are skipped with everything below them.
GameObject* GameObject::FindDeep(std::string_view name) const {
    for (GameObject* child : m_children) {
        if (child->m_destroyPending) continue;
        if (child->m_name == name) return child;
        if (GameObject* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

Affine GameObject::LocalMatrix() const {
    return Affine::FromTRS(m_position.x, m_position.y, m_rotation, m_scale.x, m_scale.y);
}

Affine GameObject::WorldMatrix() const {
    Affine m = LocalMatrix();
    // Each parent is multiplied on the left, so the object's own transform applies first and the
    // root's last.
    for (const GameObject* p = m_parent; p; p = p->m_parent) m = p->LocalMatrix() * m;
    return m;
}

Vec3 GameObject::WorldPosition() const {
    const Affine m = WorldMatrix();
    return {m.tx, m.ty, m_position.z};
}

void GameObject::SetWorldPosition(Vec3 position) {
    // Goes through the parent's inverse, so the world position comes out as asked. A parent with a
    // scale of 0 has no inverse; Inverse then returns the identity and the values are stored
    // unchanged.
    const Vec2 local = m_parent ? m_parent->WorldMatrix().Inverse().Apply({position.x, position.y})
                                : Vec2{position.x, position.y};
    m_position = {local.x, local.y, position.z};
}

float GameObject::WorldRotation() const {
    return WorldMatrix().RotationDegrees();
}

Vec2 GameObject::WorldScale() const {
    const Affine m = WorldMatrix();
    return {m.ScaleX(), m.ScaleY()};
}

// World coordinates have their origin at the middle of the design area and the object's position
// is its centre, hence the half-size shifts. Rotation does not widen the box: only the scaled
// width and height are used. The layer is read from the root, since cameras select whole trees.
Rect GameObject::ScreenRect() const {
    if (m_width <= 0 || m_height <= 0) return {};
    const GameObject* root = this;
    while (root->m_parent) root = root->m_parent;
    const Affine m = WidgetDrawer::ViewFor(m_runtime, root->m_layer) * WorldMatrix();
    const float w = m_width * m.ScaleX();
    const float h = m_height * m.ScaleY();
    return {m.tx + Runtime::DesignWidth / 2 - w / 2, m.ty + Runtime::DesignHeight / 2 - h / 2, w, h};
}

float GameObject::WorldAlpha() const {
    float a = m_alpha;
    // Alphas multiply: 0.5 under a parent at 0.5 gives 0.25.
    for (const GameObject* p = m_parent; p; p = p->m_parent) a *= p->m_alpha;
    return a;
}

void GameObject::MarkDestroyed() {
    // A marked object has already passed the mark to its subtree, and Attach and SetParent mark
    // what joins later, so there is nothing left to do.
    if (m_destroyPending) return;
    m_destroyPending = true;
    m_runtime.m_destroyRequested = true;
    for (auto& c : m_components) c->m_destroyPending = true;
    for (GameObject* child : m_children) child->MarkDestroyed();
}

}  // namespace rt
