#include "runtime/Runtime.h"

#include <cmath>

#include <algorithm>
#include <atomic>
#include <exception>

#include "base/Log.h"
#include "runtime/InputField.h"
#include "runtime/WidgetDrawer.h"

namespace rt {
namespace {

// Used as a stack whose back is the thread's current runtime; stepping or destroying a runtime
// moves it to the back.
thread_local std::vector<Runtime*> t_runtimes;
std::atomic<std::uint64_t> g_nextSerial{1};
std::atomic<std::size_t> g_live{0};

}  // namespace

Runtime::Runtime(Services services)
    : m_services(std::move(services)), m_serial(g_nextSerial++), m_routines(*this), m_input(*this) {
    t_runtimes.push_back(this);
    ++g_live;
}

Runtime::~Runtime() {
    // Current while it goes, so that OnDestroy and the shared instances' destructors reach this
    // runtime's slots (and an instance re-created meanwhile goes too).
    if (t_runtimes.empty() || t_runtimes.back() != this) {
        std::erase(t_runtimes, this);
        t_runtimes.push_back(this);
    }
    m_tearingDown = true;
    // Routines first: their frames may point at components about to go.
    m_routines.StopEverything();
    // MarkDestroyed is called directly, not through Destroy, so the flag that FlushDestroyed loops
    // on has to be set by hand afterwards.
    for (auto& o : m_objects) o->MarkDestroyed();
    m_destroyRequested = true;
    FlushDestroyed();
    m_routines.StopEverything();  // any started by OnDestroy
    m_objects.clear();
    m_shared.Clear();
    std::erase(t_runtimes, this);
    --g_live;
}

Runtime* Runtime::Current() {
    return t_runtimes.empty() ? nullptr : t_runtimes.back();
}

std::size_t Runtime::LiveCount() {
    return g_live.load();
}

void Runtime::Invoke(Component& component, void (Component::*callback)()) {
    try {
        (component.*callback)();
    } catch (const std::exception& e) {
        base::Logger(base::Channels::RUNTIME)
            ->error("component on \"{}\" threw: {}", component.GetGameObject().Path(), e.what());
    } catch (...) {
        base::Logger(base::Channels::RUNTIME)
            ->error("component on \"{}\" threw", component.GetGameObject().Path());
    }
}

GameObject* Runtime::CreateObject(std::string name, GameObject* parent) {
    if (parent && &parent->GetRuntime() != this) parent = nullptr;
    auto object = std::make_unique<GameObject>(GameObject::Key{}, *this, std::move(name));
    GameObject* raw = object.get();
    m_objects.push_back(std::move(object));
    if (parent) {
        raw->m_parent = parent;
        parent->m_children.push_back(raw);
        raw->m_activeInHierarchy = parent->m_activeInHierarchy;
        // A child made under a dying parent is marked at once, so the Find methods do not return
        // it as a live object.
        if (parent->m_destroyPending) raw->MarkDestroyed();
    } else {
        m_roots.push_back(raw);
    }
    return raw;
}

void Runtime::Register(Component* component) {
    m_components.push_back(component);
    m_toStart.push_back(component);
    WakeIn(0);  // its Start is due next frame
}

void Runtime::Destroy(GameObject* object) {
    if (!object || &object->GetRuntime() != this || object->m_destroyPending) return;
    object->MarkDestroyed();
    m_destroyRequested = true;
}

void Runtime::Destroy(Component* component) {
    if (!component || !component->m_gameObject || component->m_destroyPending) return;
    if (&component->GetRuntime() != this) return;
    // Only flagged here: the owning object stays, and FlushDestroyed later removes this one
    // component from it.
    component->m_destroyPending = true;
    m_destroyRequested = true;
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
    // LoadPendingScene reads the flag on roots alone, so it goes on the root, whichever descendant
    // was passed.
    if (object) object->Root().m_persistent = true;
}

void Runtime::RemoveRoot(GameObject* object) {
    std::erase(m_roots, object);
}
void Runtime::AddRoot(GameObject* object) {
    m_roots.push_back(object);
}

GameObject* Runtime::FindWithTag(std::string_view tag) const {
    GameObject* inactive = nullptr;
    for (const auto& o : m_objects) {
        if (o->m_destroyPending || o->m_tag != tag) continue;
        if (o->m_activeInHierarchy) return o.get();
        if (!inactive) inactive = o.get();
    }
    return inactive;
}

std::vector<GameObject*> Runtime::FindObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const auto& o : m_objects) {
        if (!o->m_destroyPending && o->m_tag == tag) out.push_back(o.get());
    }
    return out;
}

GameObject* Runtime::Find(std::string_view pathOrName) const {
    while (!pathOrName.empty() && pathOrName.front() == '/') pathOrName.remove_prefix(1);
    if (pathOrName.empty()) return nullptr;
    const auto slash = pathOrName.find('/');
    const std::string_view first = pathOrName.substr(0, slash);
    // For "/a/b/c" first is "a" and rest is "b/c"; for "a" or "a/" rest is empty and the object
    // itself is the match.
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : pathOrName.substr(slash + 1);
    GameObject* fallback = nullptr;
    for (const auto& o : m_objects) {
        if (o->m_destroyPending || o->m_name != first) continue;
        GameObject* found = rest.empty() ? o.get() : o->Find(rest);
        // The name fits but the path below it does not exist here; another object of the same name
        // may have it.
        if (!found) continue;
        if (found->m_activeInHierarchy) return found;
        if (!fallback) fallback = found;
    }
    return fallback;
}

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    m_scenes[std::move(name)] = std::move(builder);
}

bool Runtime::HasScene(std::string_view name) const {
    return m_scenes.find(name) != m_scenes.end();
}

bool Runtime::LoadScene(std::string_view name) {
    if (!HasScene(name)) {
        base::Logger(base::Channels::RUNTIME)->error("no scene named \"{}\"", name);
        return false;
    }
    m_pendingScene = std::string(name);
    return true;
}

void Runtime::RunAtEndOfFrame(std::function<void()> callback) {
    if (callback) m_endOfFrame.push_back(std::move(callback));
}

bool Runtime::Updatable(const Component& c) const {
    // OnEnable has run and OnDisable has not: awoken, enabled and active in the hierarchy. All
    // of it lives on the component, so the frame loop touches no object.
    return c.m_enabledCalled && !c.m_destroyPending && c.m_addedFrame < m_frame;
}

void Runtime::RunUpdatePhase() {
    // By index: components added meanwhile are appended and wait for the next frame.
    if (!m_toStart.empty()) {
        for (std::size_t i = 0; i < m_toStart.size(); ++i) {
            Component& c = *m_toStart[i];
            if (!c.m_started && Updatable(c)) {
                // Set before the call, so a Start that throws is logged once and not tried again
                // next frame.
                c.m_started = true;
                Invoke(c, &Component::Start);
            }
        }
        std::erase_if(m_toStart, [](const Component* c) { return c->m_started || c->m_dead; });
    }
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // c refers to the component, not to the vector's slot, so an Update that makes the vector
        // grow does not invalidate it.
        Component& c = *m_components[i];
        if (c.m_started && Updatable(c)) Invoke(c, &Component::Update);
    }
}

void Runtime::RunLatePhase() {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Component& c = *m_components[i];
        if (c.m_started && Updatable(c)) Invoke(c, &Component::LateUpdate);
    }
}

void Runtime::EndComponent(Component& c) {
    if (c.m_dead) return;
    // Marked before the callbacks run, so a second call for the same component returns early and
    // OnDestroy is not repeated.
    c.m_dead = true;
    c.m_destroyPending = true;
    m_routines.StopAll(&c);
    if (c.m_enabledCalled) {
        c.m_enabledCalled = false;
        Invoke(c, &Component::OnDisable);
    }
    if (c.m_awoken) Invoke(c, &Component::OnDestroy);
    m_routines.StopAll(&c);  // any it started on its way out
}

// Whatever was added under a dying object while its batch ran (a component, a child) goes with
// it, so nothing is left pointing at a deleted object.
void Runtime::EndSubtree(GameObject& o) {
    // The last erase in FlushDestroyed tests m_dead, so setting it here is what gets children
    // deleted that were added after the batch was collected.
    o.m_dead = true;
    o.m_destroyPending = true;
    for (std::size_t i = 0; i < o.m_components.size(); ++i) {
        if (!o.m_components[i]->m_dead) EndComponent(*o.m_components[i]);
    }
    for (std::size_t i = 0; i < o.m_children.size(); ++i) {
        if (!o.m_children[i]->m_dead) EndSubtree(*o.m_children[i]);
    }
}

void Runtime::FlushDestroyed() {
    // OnDestroy may destroy more; repeat until nothing is pending.
    while (m_destroyRequested) {
        // Cleared before the work, so a Destroy made by a callback sets it again and causes
        // another pass.
        m_destroyRequested = false;
        std::vector<GameObject*> objects;
        for (const auto& o : m_objects) {
            if (o->m_destroyPending && !o->m_dead) objects.push_back(o.get());
        }
        std::vector<Component*> components;
        for (Component* c : m_components) {
            // A component whose object is also going is left out: the object loop ends it, and it
            // is freed with the object.
            if (c->m_destroyPending && !c->m_dead && !c->m_gameObject->m_destroyPending)
                components.push_back(c);
        }
        // Every callback of the batch runs while all of it still exists.
        for (GameObject* o : objects) {
            o->m_dead = true;
            for (std::size_t i = 0; i < o->m_components.size(); ++i) EndComponent(*o->m_components[i]);
        }
        for (Component* c : components) EndComponent(*c);
        for (GameObject* o : objects) EndSubtree(*o);

        // The lists of raw pointers are purged first, while the components they test can still be
        // read; the owning lists follow.
        std::erase_if(m_components, [](const Component* c) { return c->m_dead; });
        std::erase_if(m_toStart, [](const Component* c) { return c->m_dead; });
        for (Component* c : components) {
            std::erase_if(c->m_gameObject->m_components, [c](const auto& p) { return p.get() == c; });
        }
        for (GameObject* o : objects) {
            // Only a surviving parent has to forget the object, as a dead one takes its child list
            // with it. Parents can still be read because objects are deleted last.
            if (o->m_parent && !o->m_parent->m_dead) {
                std::erase(o->m_parent->m_children, o);
            } else if (!o->m_parent) {
                RemoveRoot(o);
            }
        }
        std::erase_if(m_objects, [](const auto& o) { return o->m_dead; });
    }
}

void Runtime::LoadPendingScene() {
    // Taken out first, so a LoadScene call made by an OnDestroy or by the builder stays pending
    // for the next Step instead of being lost.
    const std::string name = std::exchange(m_pendingScene, {});
    const auto it = m_scenes.find(name);
    if (it == m_scenes.end()) return;
    for (GameObject* root : m_roots) {
        if (!root->m_persistent) Destroy(root);
    }
    // The old scene's OnDestroy callbacks run here, still under the old scene name and before the
    // builder makes anything.
    FlushDestroyed();
    m_sceneName = name;
    base::Logger(base::Channels::RUNTIME)->debug("scene \"{}\" loaded", name);
    const SceneBuilder builder = it->second;  // a builder may register scenes
    try {
        builder(*this);
    } catch (const std::exception& e) {
        base::Logger(base::Channels::RUNTIME)->error("scene \"{}\" builder threw: {}", name, e.what());
    } catch (...) {
        base::Logger(base::Channels::RUNTIME)
            ->error("scene \"{}\" builder threw something that is not an exception", name);
    }
    FlushDestroyed();
}

void Runtime::Step(float dt) {
    if (m_inStep) {
        base::Logger(base::Channels::RUNTIME)->error("Step called from inside a frame; ignored");
        return;
    }
    // The runtime that steps is the current one of its thread.
    if (t_runtimes.empty() || t_runtimes.back() != this) {
        std::erase(t_runtimes, this);
        t_runtimes.push_back(this);
    }
    m_inStep = true;
    ++m_frame;
    // Negative and NaN steps count as 0, so m_time does not run backwards.
    m_deltaTime = dt > 0 ? dt : 0;
    m_time += m_deltaTime;
    // Cleared before any callback runs, so requests made during this frame survive it. WakeIn(0)
    // at time 2.0 stores 2.0, and the next Step clears it even with dt 0, since 2.0 <= 2.0.
    if (m_wakeAt >= 0 && m_wakeAt <= m_time) m_wakeAt = -1;  // served by this frame

    if (IHttpClient* http = Http()) {
        try {
            http->Poll();
        } catch (const std::exception& e) {
            base::Logger(base::Channels::RUNTIME)->error("HTTP poll failed: {}", e.what());
        } catch (...) {
            base::Logger(base::Channels::RUNTIME)
                ->error("HTTP poll failed: something that is not an exception was thrown");
        }
    }
    m_input.ProcessFrame();
    RunUpdatePhase();
    m_routines.ResumeFrame();
    RunLatePhase();

    m_inEndOfFrame = true;
    m_routines.ResumeEndOfFrame();
    // Swapped out before running, so a callback that queues another one does not disturb this
    // loop; the new one waits for the next frame.
    auto callbacks = std::exchange(m_endOfFrame, {});
    for (auto& callback : callbacks) {
        try {
            callback();
        } catch (const std::exception& e) {
            base::Logger(base::Channels::RUNTIME)->error("end-of-frame callback threw: {}", e.what());
        } catch (...) {
            base::Logger(base::Channels::RUNTIME)
                ->error("end-of-frame callback threw something that is not an exception");
        }
    }
    m_inEndOfFrame = false;

    FlushDestroyed();
    if (!m_pendingScene.empty()) LoadPendingScene();
    if (IRenderer* renderer = Renderer()) renderer->Draw(BuildDrawList());
    m_inStep = false;
}

void Runtime::WakeIn(double seconds) {
    const double at = m_time + std::max(0.0, seconds);
    // Only the earliest request is kept: at time 10, WakeIn(0.5) stores 10.5 and a WakeIn(2) after
    // it changes nothing.
    if (m_wakeAt < 0 || at < m_wakeAt) m_wakeAt = at;
}

std::uint64_t Runtime::PulseBeat() const {
    // A hair of slack, so a time a rounding short of a beat counts as on it.
    return std::uint64_t(std::floor(m_time / PulseSeconds + 1e-6));
}

void Runtime::WakeAtNextPulse() {
    WakeIn(double(PulseBeat() + 1) * PulseSeconds - m_time);
}

double Runtime::NextWake(double none) const {
    if (!m_pendingScene.empty() || m_input.HasQueued() || !m_endOfFrame.empty()) return 0;
    // The client is polled by Step, so frames must keep coming during a transfer. Lowering none
    // makes 1/30 s the answer when no routine and no request waits.
    if (m_services.http && m_services.http->InFlight()) none = std::min(none, 1.0 / 30.0);
    double wake = m_routines.NextWake(none);
    if (m_wakeAt >= 0) wake = std::min(wake, std::max(0.0, m_wakeAt - m_time));
    return wake;
}

const std::vector<DrawCommand>& Runtime::BuildDrawList() {
    m_drawList.clear();
    WidgetDrawer::Build(*this, m_drawList);
    return m_drawList;
}

float Runtime::MeasureText(const std::string& text, int fontSize) const {
    if (m_textMeasure) return m_textMeasure(text, fontSize);
    if (IRenderer* renderer = Renderer()) {
        const float width = renderer->TextWidth(text, fontSize);
        // A negative width counts as no answer from the renderer and falls through to the
        // estimate.
        if (width >= 0) return width;
    }
    // Five characters at size 20 give 0.72 * 20 * 5 = 72 units.
    return 0.72f * float(fontSize) * float(InputField::CharacterCount(text));
}

}  // namespace rt
