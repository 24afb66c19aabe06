#pragma once
// The game's small engine: owns every object of a run, the scenes, time, routines, input and the
// services, and advances them one frame per Step(dt).
//
// A frame (Step) runs, in order:
//   1. time and frame count advance; the HTTP client is polled; queued input is routed
//      (button clicks run here);
//   2. Start for components that have not started, then Update;
//   3. routines waiting for the next frame, seconds, a condition or a transfer;
//   4. LateUpdate;
//   5. routines waiting for the end of the frame, then RunAtEndOfFrame callbacks;
//   6. objects destroyed during the frame go (OnDisable, OnDestroy, delete);
//   7. a pending scene load: every object not kept by DontDestroyOnLoad is destroyed, then the
//      scene's builder runs (its objects start updating next frame);
//   8. drawing, when a renderer is set.
// Everything runs on the thread that calls Step. Current() is the runtime of this thread (the
// most recently created one still alive, or the one stepping), whose shared slots the static
// Get() accessors of game code answer from (Shared.h).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Input.h"
#include "runtime/RoutineScheduler.h"
#include "runtime/Services.h"
#include "runtime/SharedSlots.h"

namespace rt {

class Runtime {
public:
    static constexpr float DesignWidth = 720.f;
    static constexpr float DesignHeight = 1280.f;

    using SceneBuilder = std::function<void(Runtime&)>;

    explicit Runtime(Services services = {});
    // Destroys every object (OnDisable, OnDestroy), then the shared instances (newest first),
    // before the services go.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();
    // Unique per runtime of the process.
    std::uint64_t Serial() const { return m_serial; }
    // Runtimes alive in the process, on any thread.
    static std::size_t LiveCount();

    // The slots behind the game's Get() accessors (Shared.h).
    SharedSlots& Shared() { return m_shared; }

    Services& GetServices() { return m_services; }
    IPreferences* Preferences() const { return m_services.preferences.get(); }
    IPreferences* SecurePreferences() const { return m_services.securePreferences.get(); }
    IHttpClient* Http() const { return m_services.http.get(); }
    IResources* Resources() const { return m_services.resources.get(); }
    IRandom* Random() const { return m_services.random.get(); }
    IDevice* Device() const { return m_services.device.get(); }
    IAudio* Audio() const { return m_services.audio.get(); }
    IRenderer* Renderer() const { return m_services.renderer.get(); }
    IScreen* Screen() const { return m_services.screen.get(); }
    IClipboard* Clipboard() const { return m_services.clipboard.get(); }
    void SetRenderer(std::unique_ptr<IRenderer> renderer) { m_services.renderer = std::move(renderer); }
    // The width of a line of text in design units: the injected measure, else the renderer's
    // font, else an estimate of a wide font (headless runs lay out as if every glyph were wide).
    using TextMeasure = std::function<float(const std::string& text, int fontSize)>;
    void SetTextMeasure(TextMeasure measure) { m_textMeasure = std::move(measure); }
    float MeasureText(const std::string& text, int fontSize) const;

    // --- objects ----------------------------------------------------------------------------
    // A new active object, a root or the last child of parent; it belongs to the current scene
    // unless it is (or gets) under a persistent root.
    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
    // Deferred to the end of the frame (of the next Step when called outside one); children go
    // with their parent. Until then the object and its components are still there, marked
    // IsDestroyed(). Null is ignored.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps the object's root (and everything under it) across scene loads.
    void DontDestroyOnLoad(GameObject* object);

    // The first object with this tag that is not being destroyed, preferring active ones.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindObjectsWithTag(std::string_view tag) const;
    // "name" finds an object by name anywhere (active ones first); "a/b/c" finds an object named
    // a anywhere and then the path below it.
    GameObject* Find(std::string_view pathOrName) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& o : m_objects) {
            if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            for (T* t : o->GetComponents<T>()) out.push_back(t);
        }
        return out;
    }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& o : m_objects) {
            if (o->IsDestroyed() || (!includeInactive && !o->ActiveInHierarchy())) continue;
            if (T* t = o->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    // Roots in creation order (drawing and input walk them in this order).
    const std::vector<GameObject*>& Roots() const { return m_roots; }
    std::size_t ObjectCount() const { return m_objects.size(); }

    // --- scenes -----------------------------------------------------------------------------
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Completes after the current frame (step 7 above). An unknown name is logged and refused;
    // a second call in the same frame replaces the first.
    bool LoadScene(std::string_view name);
    const std::string& CurrentSceneName() const { return m_sceneName; }
    bool IsSceneLoadPending() const { return !m_pendingScene.empty(); }

    // --- time and frames --------------------------------------------------------------------
    float Time() const { return float(m_time); }  // seconds since start: the sum of the steps
    double TimeExact() const { return m_time; }
    float DeltaTime() const { return m_deltaTime; }
    std::uint64_t FrameCount() const { return m_frame; }  // 0 before the first Step
    bool InStep() const { return m_inStep; }
    void Step(float dt);
    // Runs once, after this frame's end-of-frame routines (or the next frame's, when called from
    // there or outside Step).
    void RunAtEndOfFrame(std::function<void()> callback);

    Input& GetInput() { return m_input; }
    const Input& GetInput() const { return m_input; }
    RoutineScheduler& Routines() { return m_routines; }

    // --- waking an idle window -------------------------------------------------------------
    // Asks for a frame within `seconds` of engine time (0: the next frame). What moves by code
    // of its own (a pulse, a glow) asks for every frame it wants; tweens and clips ask by themselves.
    void WakeIn(double seconds);
    // Seconds until a frame is due: 0 while anything moves or input waits, the nearest timer or
    // request otherwise, `none` when nothing waits at all. The window sleeps that long.
    double NextWake(double none) const;

    // What breathes on its own (a glow, a pulsing ring, a looping highlight) changes only on one
    // even beat, so a window at rest draws all of it in the same few frames a second.
    static constexpr double PulseSeconds = 1.0 / 10.0;
    // The beat the engine time is in (whole beats since start), and that beat's start in seconds.
    std::uint64_t PulseBeat() const;
    double PulseTime() const { return double(PulseBeat()) * PulseSeconds; }
    // Asks for a frame at the start of the next beat.
    void WakeAtNextPulse();

    // The draw list of the current widget tree, as the renderer gets it each frame.
    const std::vector<DrawCommand>& BuildDrawList();

private:
    friend class GameObject;
    friend class Component;

    // Every lifecycle call goes through here: an exception is logged, never passed through Step.
    static void Invoke(Component& component, void (Component::*callback)());
    void Register(Component* component);
    void RunUpdatePhase();
    void RunLatePhase();
    void FlushDestroyed();
    void LoadPendingScene();
    void EndComponent(Component& component);
    void EndSubtree(GameObject& object);
    void RemoveRoot(GameObject* object);
    void AddRoot(GameObject* object);
    bool Updatable(const Component& c) const;

    Services m_services;
    std::uint64_t m_serial;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::vector<GameObject*> m_roots;
    std::vector<Component*> m_components;  // every live component, in the order added
    std::vector<Component*> m_toStart;     // added and not yet started
    bool m_destroyRequested = false;
    std::map<std::string, SceneBuilder, std::less<>> m_scenes;
    std::string m_sceneName;
    std::string m_pendingScene;
    std::vector<std::function<void()>> m_endOfFrame;
    double m_time = 0;
    float m_deltaTime = 0;
    std::uint64_t m_frame = 0;
    bool m_inStep = false;
    bool m_inEndOfFrame = false;
    bool m_tearingDown = false;
    RoutineScheduler m_routines;
    Input m_input;
    std::vector<DrawCommand> m_drawList;
    double m_wakeAt = -1;  // engine time of the earliest requested frame; negative: none
    SharedSlots m_shared;
    TextMeasure m_textMeasure;
};

}  // namespace rt
