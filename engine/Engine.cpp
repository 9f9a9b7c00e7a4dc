/*
 * Drives the frame loop and carries objects and components from creation through Awake, Start and
 * the per-frame calls to deletion. Much of what callbacks ask for is queued: awakes wait for the
 * outermost build scope, starts for ProcessStarts, destruction for FlushDestroys and scene loads
 * for the next Tick. Objects and components store their own index (m_slot) in the engine's lists.
 * Removal first leaves a null at that index, and CompactLists then closes the gaps and renumbers
 * the rest.
 */
#include "engine/Engine.h"

#include <algorithm>
#include <cmath>

#include "engine/Debug.h"

namespace engine {
namespace {
Engine* g_current = nullptr;
}

// Engines nest: each remembers the one it displaces, so they must be destroyed in reverse order of
// construction for the right engine and clock to become current again.
Engine::Engine() : m_previous(g_current) {
    g_current = this;
    Time::Use(&m_time);
}

Engine::~Engine() {
    // Every object goes through OnDisable/OnDestroy while subsystems still exist.
    for (auto& o : m_objects)
        if (o && !o->m_dying && !o->transform().parent()) DestroyObjectNow(o.get());
    m_objects.clear();
    m_components.clear();
    m_subsystems.clear();
    g_current = m_previous;
    Time::Use(m_previous ? &m_previous->m_time : nullptr);
}

Engine& Engine::Get() { return *g_current; }
Engine* Engine::Current() { return g_current; }

// ---------------------------------------------------------------------------------- frames

void Engine::RunFrames(int n, double seconds) {
    for (int i = 0; i < n; ++i) Tick(seconds);
}

void Engine::Tick(double seconds) {
    ProcessPendingSceneLoad();
    TimeState& t = m_time;
    seconds = std::clamp(seconds, 0.0, static_cast<double>(t.maximumDeltaTime));
    ++t.frameCount;
    t.unscaledDeltaTime = static_cast<float>(seconds);
    t.unscaledTime += seconds;
    t.deltaTime = static_cast<float>(seconds * t.timeScale);
    t.time += t.deltaTime;

    for (auto& s : m_subsystems) s->FrameBegin();
    // Runs ahead of the fixed steps so that components created since the last frame can take part
    // in them.
    ProcessStarts();

    const double step = t.fixedDeltaTime;
    // Caps the steps of one frame, which matters when a time scale above 1 asks for more. With a
    // maximumDeltaTime of 0.25 and a step of 0.02 the ratio is 12.5, so at most 13 + 1 = 14 steps
    // run.
    const int maxSteps = static_cast<int>(std::ceil(t.maximumDeltaTime / step)) + 1;
    int steps = 0;
    // Whatever is less than a step carries over. With a step of 0.02, fixedTime 0 and time 0.05,
    // steps run to 0.02 and 0.04, and 0.01 is left for the next frame. The 1e-9 keeps tiny
    // rounding errors from putting off a step that is due.
    while (t.fixedTime + step <= t.time + 1e-9 && steps < maxSteps) {
        t.fixedTime += step;
        t.inFixedStep = true;
        // The count is taken first and entries are read by index, because a callback can attach
        // components and so move the vector's storage. Those newcomers wait for a later pass.
        const size_t n = m_components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = m_components[i];
            if (c && c->m_started && c->m_enableDelivered) c->FixedUpdate();
        }
        for (auto& s : m_subsystems) s->FixedStep();
        t.inFixedStep = false;
        ++steps;
    }
    if (t.fixedTime + step <= t.time) t.fixedTime = t.time;  // drop a backlog after a stall

    // Catches components created during the fixed steps, so that they too get Start before their
    // first Update.
    ProcessStarts();
    {
        const size_t n = m_components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = m_components[i];
            if (c && c->m_started && c->m_enableDelivered) c->Update();
        }
    }
    RunScheduler();
    for (auto& s : m_subsystems) s->Update();
    {
        const size_t n = m_components.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = m_components[i];
            if (c && c->m_started && c->m_enableDelivered) c->LateUpdate();
        }
    }
    // Comes before Render, so objects destroyed in this frame are already gone when subsystems
    // draw.
    FlushDestroys();
    for (auto& s : m_subsystems) s->Render();
    for (auto& s : m_subsystems) s->FrameEnd();
}

// Ticks the components that have scheduled calls or routines, drops those with neither left, then
// turns due delayed destructions into ordinary requests, which the flush later in the same Tick
// carries out.
void Engine::RunScheduler() {
    const double now = m_time.time;
    // Components that join the list while it is being run wait for the next frame.
    const size_t n = m_scheduled.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = m_scheduled[i].get();
        if (!c || c->m_destroyed) continue;
        c->TickInvokes(now);
        // A scheduled call may have destroyed the component, so this is checked again before its
        // routines run.
        if (!c->m_destroyed) c->TickRoutines();
    }
    std::erase_if(m_scheduled, [](const Ref<Component>& r) {
        Component* c = r.get();
        if (!c) return true;
        if (c->m_routines.empty() && c->m_invokes.empty()) {
            // Must be cleared along with the removal, since the flag says whether the component is
            // in this list.
            c->m_scheduled = false;
            return true;
        }
        return false;
    });
    // Delayed destruction falls due in scaled time.
    for (size_t i = 0; i < m_delayed.size();) {
        if (m_delayed[i].due <= now) {
            // The entry is copied out before it is erased. The index then stays put, because the
            // next entry has moved into its place: with two due entries, both are handled at index
            // 0.
            DelayedDestroy d = m_delayed[i];
            m_delayed.erase(m_delayed.begin() + static_cast<long>(i));
            // The raw pointers in the entry may be used only while this reference shows that the
            // target still exists.
            if (d.target) {
                if (d.object) Destroy(d.object);
                else if (d.component) Destroy(d.component);
            }
        } else {
            ++i;
        }
    }
}

// ------------------------------------------------------------------------------- lifecycle

void Engine::ComponentAttached(Component* c) {
    c->m_slot = m_components.size();
    m_components.push_back(c);
    if (m_buildDepth > 0) {
        // The builder may still be setting fields or placing the object, so Awake waits in a queue
        // that the closing of the outermost scope empties.
        m_pendingAwake.emplace_back(c);
    } else if (c->m_gameObject->activeInHierarchy()) {
        Awaken(c);
    }
}

void Engine::Awaken(Component* c) {
    if (c->m_awoken || c->m_destroyed) return;
    // Set before the call, so that activating the object from inside Awake cannot awaken the
    // component twice.
    c->m_awoken = true;
    m_pendingStart.emplace_back(c);
    Ref<Component> alive(c);
    c->Awake();
    // Awake may have deleted the component, disabled it, deactivated its object or already caused
    // OnEnable, so each condition is tested afresh.
    if (alive && c->m_enabled && !c->m_enableDelivered && c->m_gameObject->activeInHierarchy()) {
        c->m_enableDelivered = true;
        c->OnEnable();
    }
}

void Engine::FlushAwake() {
    while (!m_pendingAwake.empty()) {
        // Moving the batch out lets an Awake that instantiates something fill and flush a queue of
        // its own without touching the entries still to be visited here.
        auto list = std::move(m_pendingAwake);
        m_pendingAwake.clear();
        for (auto& r : list) {
            Component* c = r.get();
            // Components of inactive objects are awoken when their object is activated.
            if (c && c->m_gameObject->activeInHierarchy()) Awaken(c);
        }
    }
}

void Engine::ProcessStarts() {
    if (m_pendingStart.empty()) return;
    // Components awoken by a Start handler go into the emptied queue and wait for the next call.
    auto list = std::move(m_pendingStart);
    m_pendingStart.clear();
    for (auto& r : list) {
        Component* c = r.get();
        if (!c || c->m_started || c->m_destroyed) continue;
        if (c->m_enableDelivered) {
            c->m_started = true;
            c->Start();
        } else {
            m_pendingStart.push_back(r);  // starts once enabled and active
        }
    }
}

// ------------------------------------------------------------------------------------ objects

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = obj.get();
    // The slot must equal the index at which the object is stored, because destruction finds the
    // entry through it.
    raw->m_slot = m_objects.size();
    m_objects.push_back(std::move(obj));
    if (parent) raw->transform().SetParent(parent, false);
    return raw;
}

size_t Engine::objectCount() const {
    size_t n = 0;
    for (auto& o : m_objects) n += (o && !o->m_dying) ? 1 : 0;
    return n;
}

void Engine::Destroy(GameObject* obj, float delay) {
    if (!obj || obj->m_dying) return;
    if (delay > 0) {
        // A delayed request does not set m_destroyRequested, so an immediate one can still
        // overtake it. At time 10 a delay of 2 falls due at 12.
        m_delayed.push_back({Ref<Object>(obj), obj, nullptr, m_time.time + delay});
        return;
    }
    // Repeated requests in one frame queue the object once.
    if (obj->m_destroyRequested) return;
    obj->m_destroyRequested = true;
    m_destroyObjects.emplace_back(obj);
}

void Engine::Destroy(Component* c, float delay) {
    if (!c || c->m_destroyed) return;
    if (delay > 0) {
        m_delayed.push_back({Ref<Object>(c), nullptr, c, m_time.time + delay});
        return;
    }
    if (c->m_destroyRequested) return;
    c->m_destroyRequested = true;
    m_destroyComponents.emplace_back(c);
}

void Engine::DestroyImmediate(GameObject* obj) {
    if (!obj) return;
    DestroyObjectNow(obj);
    CompactLists();
}

void Engine::FlushDestroys() {
    // OnDestroy handlers may destroy more: repeat until nothing is left.
    while (!m_destroyObjects.empty() || !m_destroyComponents.empty()) {
        auto comps = std::move(m_destroyComponents);
        m_destroyComponents.clear();
        // A reference reads null if its target went with something destroyed earlier, such as a
        // child whose parent is in the same batch.
        for (auto& r : comps)
            if (Component* c = r.get()) DestroyComponentNow(c);
        auto objs = std::move(m_destroyObjects);
        m_destroyObjects.clear();
        for (auto& r : objs)
            if (GameObject* o = r.get()) DestroyObjectNow(o);
    }
    if (m_needsCompaction) CompactLists();
}

namespace {
// Lists parents before their children, an order that DestroyObjectNow reverses when it deletes.
void CollectSubtree(GameObject* o, std::vector<GameObject*>& out) {
    out.push_back(o);
    for (Transform* c : o->transform().children()) CollectSubtree(&c->gameObject(), out);
}
}  // namespace

// Takes down a whole subtree in phases: mark, OnDisable throughout, OnDestroy throughout, unlink,
// delete. Handlers therefore run while all objects of the subtree still exist.
void Engine::DestroyObjectNow(GameObject* obj) {
    if (obj->m_dying) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(obj, subtree);
    // Marking everything before any handler runs makes a nested destroy of the same objects return
    // at once and hides them from the Find functions.
    for (GameObject* o : subtree) o->m_dying = true;
    std::vector<Ref<GameObject>> refs(subtree.begin(), subtree.end());
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_enableDelivered) {
                c->m_enableDelivered = false;
                c->OnDisable();
            }
        }
    for (GameObject* o : subtree)
        for (size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            if (c->m_awoken && !c->m_destroyed) c->OnDestroy();
            // Set even for components that were never awoken, which get no OnDestroy.
            c->m_destroyed = true;
        }
    if (Transform* p = obj->transform().parent()) p->DetachChild(&obj->transform());
    obj->transform().m_parent = nullptr;
    for (GameObject* o : subtree) {
        // Entries are nulled rather than erased, so a loop over the components that is under way
        // keeps its indexes.
        for (auto& c : o->m_components) m_components[c->m_slot] = nullptr;
        o->m_lastActiveInHierarchy = false;
    }
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) m_objects[(*it)->m_slot].reset();
    m_needsCompaction = true;
}

void Engine::DestroyComponentNow(Component* c) {
    if (c->m_destroyed) return;
    if (c->m_enableDelivered) {
        c->m_enableDelivered = false;
        c->OnDisable();
    }
    if (c->m_awoken) c->OnDestroy();
    c->m_destroyed = true;
    // The slot has to be read before the erase below, which deletes the component; `c` must not be
    // used after that.
    m_components[c->m_slot] = nullptr;
    auto& list = c->m_gameObject->m_components;
    std::erase_if(list, [c](const std::unique_ptr<Component>& p) { return p.get() == c; });
    m_needsCompaction = true;
}

// Restores the rule that a slot equals its index. From [A, null, B], B moves from slot 2 to 1.
void Engine::CompactLists() {
    std::erase_if(m_objects, [](const std::unique_ptr<GameObject>& o) { return !o; });
    for (size_t i = 0; i < m_objects.size(); ++i) m_objects[i]->m_slot = i;
    std::erase(m_components, nullptr);
    for (size_t i = 0; i < m_components.size(); ++i) m_components[i]->m_slot = i;
    m_needsCompaction = false;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The mark goes on the root because a scene load examines roots only, and children share their
    // root's fate.
    obj->transform().root()->gameObject().m_dontDestroyOnLoad = true;
}

bool Engine::survivesSceneLoads(const GameObject* obj) const {
    const Transform* t = &obj->transform();
    while (t->parent()) t = t->parent();
    return t->gameObject().m_dontDestroyOnLoad;
}

// A plain name matches at any depth, in creation order. A path must begin at a root: "/A/B/C"
// loses its leading slash, then splits into root "A" and the rest "B/C". If one root named "A"
// lacks that path, the next one is tried.
GameObject* Engine::FindImpl(std::string_view path, bool includeInactive) const {
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        for (auto& o : m_objects)
            if (o && !o->m_dying && o->name == path && (includeInactive || o->activeInHierarchy()))
                return o.get();
        return nullptr;
    }
    const std::string_view rootName = path.substr(0, slash), rest = path.substr(slash + 1);
    for (auto& o : m_objects) {
        if (!o || o->m_dying || o->transform().parent() || o->name != rootName) continue;
        if (Transform* t = o->transform().Find(rest))
            if (includeInactive || t->gameObject().activeInHierarchy()) return &t->gameObject();
    }
    return nullptr;
}

GameObject* Engine::Find(std::string_view p) const { return FindImpl(p, false); }
GameObject* Engine::FindIncludingInactive(std::string_view p) const { return FindImpl(p, true); }

GameObject* Engine::FindWithTag(std::string_view tag) const {
    for (auto& o : m_objects)
        if (o && !o->m_dying && o->tag == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : m_objects)
        if (o && !o->m_dying && o->tag == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

// ---------------------------------------------------------------------------------- templates

void Engine::RegisterTemplate(const std::string& name, TemplateBuilder builder) {
    m_templates[name] = std::move(builder);
}
bool Engine::HasTemplate(const std::string& name) const { return m_templates.count(name) != 0; }

GameObject* Engine::Instantiate(const std::string& templateName, Vec3 position, Vec3 euler,
                                Transform* parent) {
    auto it = m_templates.find(templateName);
    if (it == m_templates.end()) {
        Debug::Log("no template named " + templateName);
        return nullptr;
    }
    // Held until return, so Awake sees the final parent, position and rotation. Inside a scene
    // builder it waits longer, until the scene's own scope closes.
    BuildScope scope(*this);
    GameObject* root = it->second();
    if (!root) return nullptr;
    if (parent) root->transform().SetParent(parent, false);
    root->transform().SetPosition(position);
    root->transform().SetEulerAngles(euler);
    return root;
}

GameObject* Engine::CloneRecursive(const GameObject& src, Transform* parent) {
    GameObject* o = CreateObject(src.name, parent);
    o->tag = src.tag;
    o->layer = src.layer;
    o->SetActive(src.activeSelf());
    const Transform& st = src.transform();
    o->transform().SetLocalPosition(st.localPosition());
    o->transform().SetLocalEulerAngles(st.localEulerAngles());
    o->transform().SetLocalScale(st.localScale());
    for (auto& c : src.m_components) {
        if (c->m_destroyed) continue;
        if (!c->m_cloner) {
            // A component without a cloner is left out of the copy with a log line; the rest is
            // still copied.
            Debug::Log("cannot copy component " + c->TypeName() + " of " + src.name);
            continue;
        }
        o->Attach(c->m_cloner(*c));
    }
    for (Transform* child : st.children()) CloneRecursive(child->gameObject(), &o->transform());
    return o;
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    BuildScope scope(*this);
    // Built without a parent and attached afterwards, so that a `parent` inside the original does
    // not add the copy to the children being walked.
    GameObject* root = CloneRecursive(original, nullptr);
    root->name = original.name + "(Clone)";
    if (parent) {
        root->transform().SetParent(parent, false);
    } else {
        // World values are applied because the copied local ones would misplace the copy if the
        // original has a parent. The scale stays the local one.
        root->transform().SetPosition(original.transform().position());
        root->transform().SetEulerAngles(original.transform().eulerAngles());
    }
    return root;
}

// -------------------------------------------------------------------------------------- scenes

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    m_scenes[name] = std::move(builder);
    // Registering a name again replaces its builder but keeps its position in the list.
    if (std::find(m_sceneList.begin(), m_sceneList.end(), name) == m_sceneList.end())
        m_sceneList.push_back(name);
}

void Engine::SetSceneList(std::vector<std::string> names) {
    for (auto& n : names)
        if (!m_scenes.count(n)) Debug::Log("scene list names an unregistered scene: " + n);
    m_sceneList = std::move(names);
}

bool Engine::LoadScene(const std::string& name) {
    if (std::find(m_sceneList.begin(), m_sceneList.end(), name) == m_sceneList.end() ||
        !m_scenes.count(name)) {
        Debug::Log("Scene '" + name + "' couldn't be loaded: it is not in the scene list");
        return false;
    }
    // Only records the request; a later one in the same frame replaces it.
    m_pendingScene = name;
    m_hasPendingScene = true;
    return true;
}

bool Engine::LoadScene(int index) {
    if (index < 0 || index >= static_cast<int>(m_sceneList.size())) {
        Debug::Log("Scene #" + std::to_string(index) + " couldn't be loaded: it is not in the scene list");
        return false;
    }
    return LoadScene(m_sceneList[static_cast<size_t>(index)]);
}

int Engine::activeSceneIndex() const {
    auto it = std::find(m_sceneList.begin(), m_sceneList.end(), m_activeScene);
    return it == m_sceneList.end() ? -1 : static_cast<int>(it - m_sceneList.begin());
}

void Engine::ProcessPendingSceneLoad() {
    if (!m_hasPendingScene) return;
    // Cleared first, so a request made during the load leaves the flag set for the next frame.
    m_hasPendingScene = false;
    DoLoadScene(m_pendingScene);
}

void Engine::DoLoadScene(const std::string& name) {
    for (auto& s : m_subsystems) s->SceneUnloading();
    FlushDestroys();
    // Roots are gathered before any is destroyed; their children go with them.
    std::vector<GameObject*> leaving;
    for (auto& o : m_objects)
        if (o && !o->m_dying && !o->transform().parent() && !o->m_dontDestroyOnLoad)
            leaving.push_back(o.get());
    for (GameObject* o : leaving) DestroyObjectNow(o);
    CompactLists();
    // Delays on objects that survive the load keep running.
    std::erase_if(m_delayed, [](const DelayedDestroy& d) { return !d.target; });
    m_activeScene = name;
    m_time.levelLoadTime = m_time.time;
    {
        // This scope closes before subsystems and listeners are told, so Awake and OnEnable have
        // run by then, while Start follows in the next ProcessStarts.
        BuildScope scope(*this);
        m_scenes[name]();
    }
    for (auto& s : m_subsystems) s->SceneLoaded();
    sceneLoaded.Invoke(name);
}

}  // namespace engine
