#pragma once
// A node of the scene: name, tag, active flag, a 2D transform, a parent and children, and the
// components that give it behaviour. Objects are created and owned by the Runtime
// (Runtime::CreateObject) and destroyed through Runtime::Destroy, which takes effect at the end
// of the frame.
//
// Coordinates are design units (720 x 1280): x to the right, y down, and (0, 0) at the centre of
// the screen, so an object at the origin is centred. Rotation is about z in degrees (clockwise on
// screen). Widgets also have a size (width, height) centred on the object's position; input and
// drawing use it, scaled by the world transform.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "runtime/Affine.h"
#include "runtime/IRenderer.h"
#include "runtime/Vector.h"

namespace rt {

class Component;
class Runtime;

class GameObject {
public:
    // Use Runtime::CreateObject; the key keeps construction in the runtime's hands.
    struct Key {
    private:
        friend class Runtime;
        Key() = default;
    };
    GameObject(Key, Runtime& runtime, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    Runtime& GetRuntime() const { return m_runtime; }

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    const std::string& Tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    int Layer() const { return m_layer; }
    void SetLayer(int layer) { m_layer = layer; }
    // "a/b/c" from the root, for logs and tests.
    std::string Path() const;

    // --- activity ---------------------------------------------------------------------------
    bool ActiveSelf() const { return m_activeSelf; }
    // Active itself and every ancestor too; only such objects update, draw and take input.
    bool ActiveInHierarchy() const { return m_activeInHierarchy; }
    // Runs OnEnable/OnDisable (and a first Awake) on the components whose state changes.
    // Deactivation stops the routines of every component below.
    void SetActive(bool active);
    // Destroy was called on it or an ancestor; it goes at the end of the frame.
    bool IsDestroyed() const { return m_destroyPending; }
    bool IsPersistent() const;  // survives scene loads (Runtime::DontDestroyOnLoad on its root)

    // --- hierarchy --------------------------------------------------------------------------
    GameObject* Parent() const { return m_parent; }
    GameObject& Root();
    // Keeps the local transform unless keepWorld: then the object stays where it is on screen.
    // Refused (false) when the new parent is the object itself or one of its descendants.
    bool SetParent(GameObject* parent, bool keepWorld = false);
    const std::vector<GameObject*>& Children() const { return m_children; }
    std::size_t ChildCount() const { return m_children.size(); }
    GameObject* Child(std::size_t index) const {
        return index < m_children.size() ? m_children[index] : nullptr;
    }
    std::size_t SiblingIndex() const;
    void SetSiblingIndex(std::size_t index);  // drawing and input follow sibling order
    // A descendant by relative path "a/b/c" (names of children, one level per segment), or null.
    GameObject* Find(std::string_view path) const;
    // The first descendant (depth first) with this name, at any depth, or null.
    GameObject* FindDeep(std::string_view name) const;
    bool IsDescendantOf(const GameObject& other) const;

    // --- transform --------------------------------------------------------------------------
    Vec3 LocalPosition() const { return m_position; }
    void SetLocalPosition(Vec3 position) { m_position = position; }
    void SetLocalPosition(float x, float y) { m_position = {x, y, m_position.z}; }
    Vec3 LocalScale() const { return m_scale; }
    void SetLocalScale(Vec3 scale) { m_scale = scale; }
    void SetLocalScale(float uniform) { m_scale = {uniform, uniform, uniform}; }
    float LocalRotation() const { return m_rotation; }  // degrees about z
    void SetLocalRotation(float degrees) { m_rotation = degrees; }
    // Local to parent, and local to world (parent chain applied).
    Affine LocalMatrix() const;
    Affine WorldMatrix() const;
    Vec3 WorldPosition() const;
    void SetWorldPosition(Vec3 position);
    float WorldRotation() const;
    Vec2 WorldScale() const;

    // --- widget geometry and fading ---------------------------------------------------------
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void SetSize(float width, float height) {
        m_width = width;
        m_height = height;
    }
    // The axis-aligned rect on screen (design units, top-left origin) after transforms and the
    // camera of its root's layer; rotation is ignored for it. Empty for an object without a size.
    Rect ScreenRect() const;
    // Own alpha, multiplied down the tree: fading a popup's root fades everything inside it.
    float Alpha() const { return m_alpha; }
    void SetAlpha(float alpha) { m_alpha = alpha; }
    float WorldAlpha() const;

    // --- components -------------------------------------------------------------------------
    // Components stay reachable until they are deleted at the end of the frame, also after
    // Destroy (check IsDestroyed() where that matters), so code running in the same frame, and
    // OnDestroy itself, still finds its neighbours.
    // Constructs T(args...) on this object. Awake (and OnEnable) run at once when the object is
    // active in the hierarchy. Returns the new component, owned by this object.
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from rt::Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        Attach(std::move(component));
        return raw;
    }
    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }
    // This object first, then descendants depth first. Inactive objects are skipped unless asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_activeInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (GameObject* child : m_children) {
            if (T* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object first, then its ancestors.
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->m_parent) {
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }
    // The union of Component::Kinds() of everything ever added (a hint: may include removed ones).
    std::uint8_t Kinds() const { return m_kinds; }

    // Expires when this object is deleted (see WeakRef).
    std::weak_ptr<const void> LivenessToken() const { return m_token; }

private:
    friend class Runtime;
    friend class Component;

    void Attach(std::unique_ptr<Component> component);
    void RefreshActive();  // recompute m_activeInHierarchy from the parent, recursively
    void RefreshComponent(Component& c);
    void MarkDestroyed();
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !m_activeInHierarchy) return;
        for (T* t : GetComponents<T>()) out.push_back(t);
        for (GameObject* child : m_children) child->CollectInChildren(out, includeInactive);
    }

    Runtime& m_runtime;
    std::string m_name;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    GameObject* m_parent = nullptr;
    std::vector<GameObject*> m_children;
    std::vector<std::unique_ptr<Component>> m_components;
    Vec3 m_position;
    Vec3 m_scale{1, 1, 1};
    float m_rotation = 0;
    float m_width = 0;
    float m_height = 0;
    float m_alpha = 1;
    std::uint8_t m_kinds = 0;  // the union of its components' kinds, for the tree walks
    std::shared_ptr<const int> m_token = std::make_shared<const int>(0);
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_destroyPending = false;
    bool m_persistent = false;  // meaningful on roots
    bool m_dead = false;        // its components got OnDestroy; deleted before the frame ends
};

}  // namespace rt
