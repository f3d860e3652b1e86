#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <fstream>
#include <thread>

#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/SizeClassPool.h"
#include "platform/Time.h"

namespace platform {
namespace {
Engine* gCurrent = nullptr;

// Waits end within a hair of their due time: float clocks cannot hit every sum exactly.
bool Due(float now, float until) { return now >= until - 1e-5f * std::max(1.0f, std::fabs(until)); }
struct BuildScope {
    explicit BuildScope(int& n) : count(n) { ++count; }
    ~BuildScope() { --count; }
    int& count;
};
} // namespace

GameObject* ResolveObject(SlotId id) { return gCurrent ? gCurrent->ResolveObject(id) : nullptr; }
Component* ResolveComponent(SlotId id) { return gCurrent ? gCurrent->ResolveComponent(id) : nullptr; }
ObjectRef::ObjectRef(const GameObject* obj) {
    if (obj) id = obj->Id();
}

namespace detail {
Clock* currentClock = nullptr;
size_t NextServiceIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}
int64_t CurrentFrame() { return Time::frameCount(); }
float GameClock() { return Time::time(); }
float RealClock() { return Time::realtimeSinceStartup(); }
SequenceId StartChildSequence(SlotId owner, Sequence&& child) { return Engine::Current().StartSequence(owner, std::move(child)); }
} // namespace detail

void* Sequence::promise_type::operator new(std::size_t size) { return SizeClassPool::Allocate(size); }

void Sequence::promise_type::operator delete(void* p, std::size_t size) noexcept { SizeClassPool::Free(p, size); }

void Sequence::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("Sequence ended by an exception: ", e.what());
    } catch (...) {
        Log::Error("Sequence ended by an unknown exception");
    }
}

Engine::Engine() {
    assert(!gCurrent && "only one Engine may be current at a time");
    gCurrent = this;
    detail::currentClock = &clock;
    objects.reserve(1024);
    comps.reserve(4096);
    copyRemapStorage = std::make_unique<RemapContext>();
}

Engine::~Engine() {
    for (auto& s : sequences)
        if (s.handle) s.handle.destroy();
    sequences.clear();
    for (auto& load : asyncLoads) {
        // Wait for background readers so none outlives the engine.
        while (!load->ready.load() && !load->failed.load()) std::this_thread::yield();
    }
    // Objects go without lifecycle calls, deepest first, so no destructor meets a freed parent.
    std::vector<std::pair<int, uint32_t>> order;
    for (uint32_t i = 0; i < objects.size(); ++i) {
        if (!objects[i].obj) continue;
        int depth = 0;
        for (Transform* t = objects[i].obj->tf.parentTf; t; t = t->parentTf) ++depth;
        order.emplace_back(depth, i);
    }
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [_, i] : order) objects[i].obj.reset();
    objects.clear();
    // Services outlive the objects (a collider leaves its world in its destructor).
    systems.clear();
    services.Clear();
    gCurrent = nullptr;
    detail::currentClock = nullptr;
}

Engine& Engine::Current() {
    assert(gCurrent && "no Engine is current: create one first");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

// ---------------------------------------------------------------- objects

GameObject* Engine::ResolveObject(SlotId id) const {
    if (id.generation == 0 || id.index >= objects.size()) return nullptr;
    const ObjectSlot& s = objects[id.index];
    return s.generation == id.generation ? s.obj.get() : nullptr;
}

Component* Engine::ResolveComponent(SlotId id) const {
    if (id.generation == 0 || id.index >= comps.size()) return nullptr;
    const ComponentSlot& s = comps[id.index];
    return s.generation == id.generation ? s.c : nullptr;
}

void Engine::RegisterObject(GameObject& obj) {
    uint32_t index;
    if (!freeObjects.empty()) {
        index = freeObjects.back();
        freeObjects.pop_back();
    } else {
        index = static_cast<uint32_t>(objects.size());
        objects.emplace_back();
    }
    objects[index].obj.reset(&obj);
    obj.id = {index, objects[index].generation};
    obj.order = nextOrder++;
    ++liveObjects;
}

void Engine::RegisterComponent(GameObject& obj, Component& c) {
    uint32_t index;
    if (!freeComps.empty()) {
        index = freeComps.back();
        freeComps.pop_back();
    } else {
        index = static_cast<uint32_t>(comps.size());
        comps.emplace_back();
    }
    comps[index].c = &c;
    c.id = {index, comps[index].generation};
    c.owner = &obj;
}

GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto* obj = new GameObject(std::move(name));
    RegisterObject(*obj);
    if (parent) {
        obj->tf.parentTf = parent;
        parent->children.push_back(&obj->tf);
        obj->prototype = parent->gameObject().prototype;
    } else {
        roots.push_back(obj);
    }
    return obj;
}

Component* Engine::AddComponent(GameObject& obj, std::unique_ptr<Component> c) {
    Component* raw = c.release();
    RegisterComponent(obj, *raw);
    obj.components.emplace_back(raw);
    if (building == 0 && !obj.prototype && !obj.destroyRequested && obj.activeInHierarchy()) {
        RunAwake(*raw);
        RunEnable(*raw);
    }
    return raw;
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    obj->tf.root()->object->keepOnLoad = true;
}

// ---------------------------------------------------------------- lifecycle

void Engine::RunAwake(Component& c) {
    if (c.awoken || c.destroyRequested || c.owner->destroyRequested) return;
    c.awoken = true;
    c.Awake();
}

void Engine::RunEnable(Component& c) {
    if (!c.awoken || !c.enabledFlag || c.enableCalled || c.destroyRequested || c.owner->destroyRequested) return;
    if (!c.owner->activeInHierarchy()) return;
    c.enableCalled = true;
    AddToFrameLists(c);
    c.OnEnable();
    if (!c.started && !c.startQueued) QueueStart(c);
}

void Engine::RunDisable(Component& c, bool objectDeactivated) {
    if (objectDeactivated) StopSequencesOf(c);
    if (!c.enableCalled) return;
    c.enableCalled = false;
    RemoveFromFrameLists(c);
    c.OnDisable();
}

void Engine::ActivateTree(GameObject& obj) {
    for (size_t i = 0; i < obj.components.size(); ++i) {
        if (!obj.activeInHierarchy()) return; // a component switched its own object off
        Component& c = *obj.components[i];
        RunAwake(c);
        RunEnable(c);
    }
    for (size_t i = 0; i < obj.tf.children.size(); ++i) {
        GameObject& child = *obj.tf.children[i]->object;
        if (child.activeFlag && obj.activeInHierarchy()) ActivateTree(child);
    }
}

void Engine::DeactivateTree(GameObject& obj) {
    for (size_t i = 0; i < obj.components.size(); ++i) RunDisable(*obj.components[i], true);
    for (size_t i = 0; i < obj.tf.children.size(); ++i) {
        GameObject& child = *obj.tf.children[i]->object;
        if (child.activeFlag) DeactivateTree(child);
    }
}

void Engine::SetObjectActive(GameObject& obj, bool on) {
    if (obj.activeFlag == on) return;
    bool was = obj.activeInHierarchy();
    obj.activeFlag = on;
    bool now = obj.activeInHierarchy();
    if (obj.prototype || building > 0 || obj.destroyRequested) return;
    if (was && !now) DeactivateTree(obj);
    else if (!was && now) ActivateTree(obj);
}

void Engine::HierarchyChanged(GameObject& obj, bool wasActive) {
    auto it = std::find(roots.begin(), roots.end(), &obj);
    if (obj.tf.parentTf) {
        if (it != roots.end()) roots.erase(it);
    } else if (it == roots.end() && !obj.prototype) {
        roots.push_back(&obj);
    }
    if (obj.prototype || building > 0 || obj.destroyRequested) return;
    bool now = obj.activeInHierarchy();
    if (wasActive && !now) DeactivateTree(obj);
    else if (!wasActive && now) ActivateTree(obj);
}

void Engine::SetComponentEnabled(Component& c, bool on) {
    if (c.enabledFlag == on) return;
    c.enabledFlag = on;
    if (building > 0 || c.owner->prototype) return;
    if (on) {
        if (c.owner->activeInHierarchy()) {
            RunAwake(c);
            RunEnable(c);
        }
    } else {
        RunDisable(c, false);
    }
}

void Engine::QueueStart(Component& c) {
    c.startQueued = true;
    startQueue.push_back(c.id);
}

void Engine::RunStarts() {
    // Starts may create components whose own Start belongs to this same pass.
    while (!startQueue.empty()) {
        std::vector<SlotId>& batch = startBatch;
        batch.clear();
        batch.swap(startQueue);
        for (SlotId id : batch) {
            Component* c = ResolveComponent(id);
            if (!c) continue;
            c->startQueued = false;
            if (c->started || !c->enableCalled || c->destroyRequested || c->owner->destroyRequested) continue;
            c->started = true;
            c->Start();
        }
        batch.clear();
    }
}

void Engine::AddToFrameLists(Component& c) {
    uint32_t mask = c.GetType().callbacks;
    for (int k = 0; k < 3; ++k) {
        if (!(mask & (1u << k))) continue;
        c.frameListIndex[k] = static_cast<uint32_t>(frameLists[k].size());
        frameLists[k].push_back(&c);
    }
}

void Engine::RemoveFromFrameLists(Component& c) {
    for (int k = 0; k < 3; ++k) {
        uint32_t i = c.frameListIndex[k];
        if (i == ~0u) continue;
        if (i < frameLists[k].size() && frameLists[k][i] == &c) frameLists[k][i] = nullptr;
        c.frameListIndex[k] = ~0u;
        frameListsDirty = true;
    }
}

void Engine::CompactFrameLists() {
    if (!frameListsDirty) return;
    frameListsDirty = false;
    for (int k = 0; k < 3; ++k) {
        auto& list = frameLists[k];
        size_t w = 0;
        for (size_t r = 0; r < list.size(); ++r) {
            if (!list[r]) continue;
            list[r]->frameListIndex[k] = static_cast<uint32_t>(w);
            list[w++] = list[r];
        }
        list.resize(w);
    }
}

// ---------------------------------------------------------------- the frame

void Engine::Step(float realDeltaSeconds) {
    inFrame = true;
    clock.BeginFrame(realDeltaSeconds);

    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->BeginFrame();
    RunStarts();
    RunFixedSteps();
    RunStarts();

    {
        auto& list = frameLists[0];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started) c->Update();
        }
    }
    RunSequences();
    RunDelayedCalls();
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->AfterUpdate();
    {
        auto& list = frameLists[1];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started) c->LateUpdate();
        }
    }
    ProcessDestroyQueue();
    CompactFrameLists();
    SwitchScene();
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->EndFrame();
    inFrame = false;
    systems.erase(std::remove(systems.begin(), systems.end(), nullptr), systems.end());
}

void Engine::Run(int frames, float dt) {
    for (int i = 0; i < frames && !quitRequested; ++i) Step(dt);
}

void Engine::RunFixedSteps() {
    fixedAccumulator += clock.deltaTime();
    while (clock.fixedDeltaTime > 0 && Due(fixedAccumulator, clock.fixedDeltaTime)) {
        fixedAccumulator -= clock.fixedDeltaTime;
        clock.BeginFixedStep();
        auto& list = frameLists[2];
        const size_t n = list.size();
        for (size_t i = 0; i < n; ++i) {
            Component* c = list[i];
            if (c && c->started) c->FixedUpdate();
        }
        for (size_t i = 0; i < systems.size(); ++i)
            if (systems[i]) systems[i]->FixedStep(clock.fixedDeltaTime);
        clock.EndFixedStep();
    }
}

void Engine::AddSystem(EngineSystem* s) {
    if (s && std::find(systems.begin(), systems.end(), s) == systems.end()) systems.push_back(s);
}

void Engine::RemoveSystem(EngineSystem* s) {
    // Inside a frame the slot is only cleared, so the walk over the systems skips nobody.
    if (inFrame) std::replace(systems.begin(), systems.end(), s, static_cast<EngineSystem*>(nullptr));
    else systems.erase(std::remove(systems.begin(), systems.end(), s), systems.end());
}

// ---------------------------------------------------------------- destruction

void Engine::MarkDestroyed(GameObject& o) {
    o.destroyRequested = true;
    // No more per-frame calls once destroyed; OnDisable and OnDestroy still come at the end of the frame.
    for (auto& c : o.components) RemoveFromFrameLists(*c);
    for (Transform* c : o.tf.children) MarkDestroyed(*c->object);
}

void Engine::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->destroyRequested) return;
    if (delaySeconds > 0) {
        delayedDestroys.push_back({obj->id, {}, Time::time() + delaySeconds});
        return;
    }
    MarkDestroyed(*obj);
    destroyObjects.push_back(obj->id);
}

void Engine::Destroy(Component* c, float delaySeconds) {
    if (!c || c->destroyRequested) return;
    if (delaySeconds > 0) {
        delayedDestroys.push_back({{}, c->id, Time::time() + delaySeconds});
        return;
    }
    c->destroyRequested = true;
    RemoveFromFrameLists(*c);
    destroyComps.push_back(c->id);
}

void Engine::ProcessDestroyQueue() {
    if (!delayedDestroys.empty()) {
        for (size_t i = 0; i < delayedDestroys.size();) {
            if (Due(Time::time(), delayedDestroys[i].due)) {
                DelayedDestroy d = delayedDestroys[i];
                delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
                if (GameObject* o = ResolveObject(d.object)) Destroy(o);
                if (Component* c = ResolveComponent(d.component)) Destroy(c);
            } else {
                ++i;
            }
        }
    }
    // Batches: OnDisable and OnDestroy may queue more, which the next round takes.
    while (!destroyObjects.empty() || !destroyComps.empty()) {
        destroyBatch.clear();
        destroyBatch.swap(destroyComps);
        for (SlotId id : destroyBatch)
            if (Component* c = ResolveComponent(id)) DestroyComponentNow(*c);
        destroyBatch.clear();
        destroyBatch.swap(destroyObjects);
        for (SlotId id : destroyBatch)
            if (GameObject* o = ResolveObject(id)) DestroyNow(*o);
        destroyBatch.clear();
    }
}

void Engine::DestroyNow(GameObject& obj) {
    // Pre-order ids of the tree; kept in a member so that destroying allocates nothing once warm.
    const size_t base = destroyTree.size();
    destroyTree.push_back(obj.id);
    for (size_t i = base; i < destroyTree.size(); ++i) {
        GameObject* o = ResolveObject(destroyTree[i]);
        if (!o) continue;
        for (Transform* c : o->tf.children) destroyTree.push_back(c->object->id);
    }
    for (size_t i = base; i < destroyTree.size(); ++i)
        if (GameObject* o = ResolveObject(destroyTree[i]))
            for (size_t k = 0; k < o->components.size(); ++k) RunDisable(*o->components[k], true);
    for (size_t i = base; i < destroyTree.size(); ++i) {
        GameObject* o = ResolveObject(destroyTree[i]);
        if (!o) continue;
        for (size_t k = 0; k < o->components.size(); ++k) {
            Component& c = *o->components[k];
            if (c.awoken) {
                c.awoken = false;
                c.OnDestroy();
            }
        }
    }
    if (GameObject* o = ResolveObject(destroyTree[base])) FreeObject(*o);
    destroyTree.resize(base);
}

void Engine::DestroyComponentNow(Component& c) {
    RunDisable(c, true);
    if (c.awoken) {
        c.awoken = false;
        c.OnDestroy();
    }
    GameObject& obj = *c.owner;
    comps[c.id.index].c = nullptr;
    ++comps[c.id.index].generation;
    freeComps.push_back(c.id.index);
    auto it = std::find_if(obj.components.begin(), obj.components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != obj.components.end()) obj.components.erase(it);
}

void Engine::FreeObject(GameObject& obj) {
    while (!obj.tf.children.empty()) FreeObject(*obj.tf.children.back()->object);
    for (auto& c : obj.components) {
        RemoveFromFrameLists(*c);
        comps[c->id.index].c = nullptr;
        ++comps[c->id.index].generation;
        freeComps.push_back(c->id.index);
    }
    if (obj.tf.parentTf) {
        auto& sib = obj.tf.parentTf->children;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj.tf), sib.end());
    } else {
        auto it = std::find(roots.begin(), roots.end(), &obj);
        if (it != roots.end()) roots.erase(it);
    }
    uint32_t index = obj.id.index;
    ++objects[index].generation;
    if (objects[index].generation == 0) objects[index].generation = 1;
    freeObjects.push_back(index);
    --liveObjects;
    objects[index].obj.reset();
}

// ---------------------------------------------------------------- look-ups

void Engine::ForEachActiveObject(const std::function<void(GameObject&)>& fn) const {
    std::vector<GameObject*> stack;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) stack.push_back(*it);
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        if (!o->activeFlag || o->destroyRequested) continue;
        fn(*o);
        for (auto it = o->tf.children.rbegin(); it != o->tf.children.rend(); ++it) stack.push_back((*it)->object);
    }
}

namespace {
// Depth-first search over active objects without allocating.
template <class Pred> GameObject* FindActive(GameObject& o, Pred& pred) {
    if (!o.activeSelf() || o.IsDestroyed()) return nullptr;
    if (pred(o)) return &o;
    Transform& tf = o.transform();
    for (int i = 0; i < tf.childCount(); ++i)
        if (GameObject* r = FindActive(tf.GetChild(i)->gameObject(), pred)) return r;
    return nullptr;
}
} // namespace

GameObject* Engine::Find(std::string_view nameOrPath) const {
    size_t slash = nameOrPath.find('/');
    if (slash == 0) { // "/Root/Child": from a root object
        nameOrPath.remove_prefix(1);
        slash = nameOrPath.find('/');
        std::string_view first = nameOrPath.substr(0, slash);
        for (GameObject* r : roots) {
            if (r->name != first || !r->activeFlag || r->destroyRequested) continue;
            if (slash == std::string_view::npos) return r;
            Transform* t = r->tf.Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    std::string_view first = nameOrPath.substr(0, slash);
    auto pred = [&](GameObject& o) {
        if (o.name != first) return false;
        if (slash == std::string_view::npos) return true;
        Transform* t = o.tf.Find(nameOrPath.substr(slash + 1));
        return t && t->gameObject().activeInHierarchy();
    };
    for (GameObject* r : roots) {
        if (GameObject* o = FindActive(*r, pred)) {
            if (slash == std::string_view::npos) return o;
            return &o->tf.Find(nameOrPath.substr(slash + 1))->gameObject();
        }
    }
    return nullptr;
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
    auto pred = [&](GameObject& o) { return o.tagName == tag; };
    for (GameObject* r : roots)
        if (GameObject* o = FindActive(*r, pred)) return o;
    return nullptr;
}

void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    auto pred = [&](GameObject& o) {
        if (o.tagName == tag) out.push_back(&o);
        return false;
    };
    for (GameObject* r : roots) FindActive(*r, pred);
}

void Engine::AllActiveObjects(std::vector<GameObject*>& out) const {
    auto pred = [&](GameObject& o) {
        out.push_back(&o);
        return false;
    };
    for (GameObject* r : roots) FindActive(*r, pred);
}

void Engine::RootObjects(std::vector<GameObject*>& out) const {
    for (GameObject* r : roots)
        if (!r->destroyRequested) out.push_back(r);
}

// ---------------------------------------------------------------- messages

namespace {
bool Deliver(GameObject& o, std::string_view name, const MessageArg& arg) {
    bool found = false;
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (c->IsDestroyed()) continue;
        const ComponentType& type = c->GetType();
        const MessageEntry* e = type.FindMessage(name);
        if (!e) continue;
        found = true;
        if (!e->invoke(c, arg)) {
            Log::Error("SendMessage ", name, ": the argument (", ArgKindName(arg.kind), ") does not fit ", type.name, ".",
                       name, "(", e->paramType ? e->paramType : "", ")");
        }
        if (!o.activeInHierarchy()) break; // a receiver switched the object off
    }
    return found;
}

bool DeliverTree(GameObject& o, std::string_view name, const MessageArg& arg) {
    if (!o.activeInHierarchy() || o.IsDestroyed()) return false;
    bool found = Deliver(o, name, arg);
    Transform& tf = o.transform();
    for (int i = 0; i < tf.childCount(); ++i) found |= DeliverTree(tf.GetChild(i)->gameObject(), name, arg);
    return found;
}
} // namespace

void Engine::SendMessageTo(GameObject& obj, std::string_view name, const MessageArg& arg, SendOptions options,
                           bool withChildren) {
    bool found = false;
    if (obj.activeInHierarchy() && !obj.destroyRequested) found = withChildren ? DeliverTree(obj, name, arg) : Deliver(obj, name, arg);
    if (!found && options == SendOptions::RequireReceiver)
        Log::Error("SendMessage ", name, " has no receiver! (object \"", obj.name, "\")");
}

void Engine::SendMessageToAll(std::string_view name, const MessageArg& arg, SendOptions options) {
    std::vector<ObjectRef> all;
    ForEachActiveObject([&](GameObject& o) { all.emplace_back(&o); });
    bool found = false;
    for (const ObjectRef& r : all)
        if (GameObject* o = r.Get(); o && o->activeInHierarchy()) found |= Deliver(*o, name, arg);
    if (!found && options == SendOptions::RequireReceiver) Log::Error("SendMessage ", name, " has no receiver!");
}

// ---------------------------------------------------------------- delayed calls

void Engine::Invoke(Component& c, std::string_view method, float delay) {
    const MessageEntry* e = c.GetType().FindMessage(method);
    if (!e || e->paramType) {
        Log::Error("Trying to Invoke method: ", c.GetType().name, ".", method, " couldn't be called.");
        return;
    }
    delayedCalls.push_back({c.id, e, Time::time() + std::max(0.0f, delay), nextCallOrder++});
}

void Engine::CancelInvoke(const Component& c, std::string_view method) {
    for (auto& d : delayedCalls)
        if (d.entry && d.owner == c.id && (method.empty() || d.entry->name == method)) d.entry = nullptr;
}

bool Engine::IsInvoking(const Component& c, std::string_view method) const {
    for (const auto& d : delayedCalls)
        if (d.entry && d.owner == c.id && (method.empty() || d.entry->name == method)) return true;
    return false;
}

void Engine::RunDelayedCalls() {
    // Due calls run in the order of their due time, then of scheduling; calls scheduled meanwhile wait.
    const size_t n = delayedCalls.size();
    for (;;) {
        size_t best = n;
        for (size_t i = 0; i < n; ++i) {
            const DelayedCall& d = delayedCalls[i];
            if (!d.entry || !Due(Time::time(), d.due)) continue;
            if (best == n || d.due < delayedCalls[best].due ||
                (d.due == delayedCalls[best].due && d.order < delayedCalls[best].order))
                best = i;
        }
        if (best == n) break;
        DelayedCall d = delayedCalls[best];
        delayedCalls[best].entry = nullptr;
        if (Component* c = ResolveComponent(d.owner); c && !c->destroyRequested) d.entry->invoke(c, {});
    }
    size_t w = 0;
    for (size_t r = 0; r < delayedCalls.size(); ++r) {
        if (!delayedCalls[r].entry || !ResolveComponent(delayedCalls[r].owner)) continue;
        delayedCalls[w++] = delayedCalls[r];
    }
    delayedCalls.resize(w);
}

// ---------------------------------------------------------------- sequences

SequenceId Engine::StartSequence(Component& c, Sequence&& seq) { return StartSequence(c.id, std::move(seq)); }

SequenceId Engine::StartSequence(SlotId owner, Sequence&& seq) {
    Component* c = ResolveComponent(owner);
    if (!c || !c->owner->activeInHierarchy() || c->destroyRequested || c->owner->destroyRequested) {
        if (c) Log::Warning("Sequence couldn't be started because the game object '", c->owner->name, "' is inactive!");
        return {}; // seq's destructor frees the frame
    }
    Sequence::Handle h = seq.Release();
    if (!h) return {};
    uint32_t index;
    if (!freeSequences.empty()) {
        index = freeSequences.back();
        freeSequences.pop_back();
    } else {
        index = static_cast<uint32_t>(sequences.size());
        sequences.emplace_back();
    }
    sequences[index].handle = h;
    sequences[index].owner = owner;
    sequences[index].cancelled = false;
    SequenceId id{index, sequences[index].generation};
    h.promise().owner = owner;
    ResumeSequence(index);
    return id;
}

void Engine::ResumeSequence(uint32_t index) {
    Sequence::Handle h = sequences[index].handle;
    sequences[index].running = true;
    h.resume();
    sequences[index].running = false;
    if (h.done() || sequences[index].cancelled) FinishSequence(index);
}

void Engine::FinishSequence(uint32_t index) {
    Sequence::Handle h = sequences[index].handle;
    if (!h) return;
    sequences[index].handle = {};
    sequences[index].cancelled = false;
    if (++sequences[index].generation == 0) sequences[index].generation = 1;
    freeSequences.push_back(index);
    h.destroy();
}

void Engine::StopSequence(SequenceId id) {
    if (id.index >= sequences.size()) return;
    SequenceSlot& s = sequences[id.index];
    if (s.generation != id.generation || !s.handle) return;
    if (s.running) s.cancelled = true; // it is on the stack: end it once it suspends
    else FinishSequence(id.index);
}

void Engine::StopSequencesOf(const Component& c) {
    for (uint32_t i = 0; i < sequences.size(); ++i)
        if (sequences[i].handle && sequences[i].owner == c.id) StopSequence({i, sequences[i].generation});
}

bool Engine::IsSequenceRunning(SequenceId id) const {
    return id.index < sequences.size() && sequences[id.index].generation == id.generation && sequences[id.index].handle;
}

void Engine::RunSequences() {
    const size_t n = sequences.size();
    for (size_t i = 0; i < n; ++i) {
        SequenceSlot& s = sequences[i];
        if (!s.handle || s.running) continue;
        Component* c = ResolveComponent(s.owner);
        if (!c || c->destroyRequested || !c->owner->activeInHierarchy()) {
            FinishSequence(static_cast<uint32_t>(i));
            continue;
        }
        const WaitState& w = s.handle.promise().wait;
        if (w.frame >= Time::frameCount()) continue;
        bool ready = false;
        switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: ready = true; break;
        case WaitKind::GameSeconds: ready = Due(Time::time(), w.until); break;
        case WaitKind::RealSeconds: ready = Due(Time::realtimeSinceStartup(), w.until); break;
        case WaitKind::Predicate: ready = !w.predicate || w.predicate(); break;
        case WaitKind::Sequence: ready = !IsSequenceRunning(w.other); break;
        }
        if (ready) ResumeSequence(static_cast<uint32_t>(i));
    }
}

// ---------------------------------------------------------------- copies and templates

GameObject* Engine::CloneTree(const GameObject& src, Transform* parent, RemapContext& remap) {
    GameObject* obj = CreateObject(src.name, parent);
    obj->tagName = src.tagName;
    obj->layer = src.layer;
    obj->activeFlag = src.activeFlag;
    obj->prototype = false;
    obj->tf.localPos = src.tf.localPos;
    obj->tf.localRot = src.tf.localRot;
    obj->tf.localScl = src.tf.localScl;
    obj->components.reserve(src.components.size());
    obj->tf.children.reserve(src.tf.children.size());
    remap.objects.emplace_back(src.id, obj);
    for (const auto& c : src.components) {
        if (c->IsDestroyed()) continue;
        const ComponentType& type = c->GetType();
        if (!type.clone) {
            Log::Error("Instantiate: the component ", type.name, " of \"", src.name, "\" cannot be copied");
            continue;
        }
        Component* copy = type.clone(*c);
        copy->enabledFlag = c->enabledFlag; // a field-by-field copy would lose it
        AddComponent(*obj, std::unique_ptr<Component>(copy));
    }
    for (Transform* child : src.tf.children)
        if (!child->object->destroyRequested) CloneTree(*child->object, &obj->tf, remap);
    return obj;
}

GameObject* Engine::CopyTree(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation) {
    RemapContext& remap = *copyRemapStorage;
    remap.objects.clear();
    GameObject* root;
    {
        BuildScope scope(building);
        root = CloneTree(original, parent, remap);
        if (position) {
            root->tf.SetPosition(*position);
            root->tf.SetRotation(*rotation);
        } else if (!parent && !original.prototype) {
            // A copy of a nested scene object starts at the original's world pose.
            root->tf.localPos = original.tf.position();
            root->tf.localRot = original.tf.rotation();
        }
        for (auto& [_, copy] : remap.objects)
            for (auto& c : copy->components)
                for (const auto& f : c->GetType().fields)
                    if (f.remap) f.remap(c.get(), remap);
        remap.objects.clear();
    }
    ObjectRef ref(root);
    if (!root->destroyRequested && root->activeInHierarchy()) ActivateTree(*root);
    return ref.Get();
}

GameObject* Engine::Instantiate(const GameObject& original, Transform* parent) {
    return CopyTree(original, parent, nullptr, nullptr);
}

GameObject* Engine::Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent) {
    return CopyTree(original, parent, &position, &rotation);
}

// The template's own pose is where its copy appears, unless one is given.
GameObject* Engine::Instantiate(const Template& tmpl, Transform* parent) {
    GameObject* root = tmpl.Root();
    return root ? CopyTree(*root, parent, nullptr, nullptr) : nullptr;
}

GameObject* Engine::Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* root = tmpl.Root();
    return root ? CopyTree(*root, parent, &position, &rotation) : nullptr;
}

const Template* Engine::LoadTemplate(std::string_view name) {
    for (const auto& t : templates)
        if (t->name == name) return t.get();
    std::filesystem::path file = assetRoot / "templates" / (std::string(name) + ".json");
    if (name.empty() || name.find("..") != std::string_view::npos || !std::filesystem::exists(file)) {
        Log::Error("LoadTemplate: no template named \"", name, "\"");
        return nullptr;
    }
    auto data = ReadSceneFile(file, std::string(name));
    for (const auto& p : data->problems) Log::Error(p);
    if (data->objects.empty()) return nullptr;
    LoadContext ctx;
    ctx.file = data->file;
    ctx.template_ = true;
    std::vector<GameObject*> built;
    {
        BuildScope scope(building);
        built = BuildObjects({data->objects.front()}, nullptr, ctx, true);
    }
    for (const auto& p : ctx.problems) Log::Error(p);
    auto t = std::make_unique<Template>();
    t->name = std::string(name);
    t->rootId = built.empty() ? SlotId{} : built.front()->id;
    templates.push_back(std::move(t));
    return templates.back().get();
}

// ---------------------------------------------------------------- building from data

std::vector<GameObject*> Engine::BuildObjects(const std::vector<ObjectDef>& defs, Transform* parent,
                                              LoadContext& ctx, bool prototype) {
    BuildScope scope(building);
    std::vector<GameObject*> built;
    std::string basePath = ctx.objectPath;
    for (const ObjectDef& def : defs) {
        GameObject* obj = CreateObject(def.name, parent);
        if (prototype && !parent) {
            obj->prototype = true;
            roots.erase(std::remove(roots.begin(), roots.end(), obj), roots.end());
        }
        obj->tagName = def.tag;
        obj->layer = def.layer;
        obj->activeFlag = def.active;
        obj->tf.localPos = def.position;
        obj->tf.localRot = Quat::Euler(def.rotation);
        obj->tf.localScl = def.scale;
        ctx.objectPath = basePath.empty() ? def.name : basePath + "/" + def.name;
        if (!parent) ctx.roots.push_back(obj);
        for (const ComponentDef& cs : def.components) {
            ctx.componentType.clear();
            const ComponentType* type = ComponentRegistry::Find(cs.type);
            if (!type || !type->create) {
                ctx.Problem("", Str("unknown component type \"", cs.type, "\""));
                continue;
            }
            ctx.componentType = cs.type;
            Component* c = type->create();
            c->enabledFlag = cs.enabled;
            AddComponent(*obj, std::unique_ptr<Component>(c));
            for (auto it = cs.fields.begin(); it != cs.fields.end(); ++it) {
                const FieldInfo* f = type->FindField(it.key());
                if (!f) {
                    ctx.Problem(it.key(), "unknown field");
                    continue;
                }
                ctx.field = it.key();
                if (!f->load(c, it.value(), ctx)) ctx.Problem(it.key(), Str("expected ", f->typeName));
                ctx.field.clear();
            }
        }
        ctx.componentType.clear();
        built.push_back(obj);
        if (!def.children.empty()) {
            std::string saved = ctx.objectPath;
            BuildObjects(def.children, &obj->tf, ctx, prototype);
            ctx.objectPath = saved;
        }
    }
    ctx.objectPath = basePath;
    if (!parent) ctx.ResolveFixups();
    return built;
}

void Engine::ActivateNew(const std::vector<GameObject*>& newRoots) {
    std::vector<ObjectRef> refs(newRoots.begin(), newRoots.end());
    for (const ObjectRef& r : refs)
        if (GameObject* o = r.Get(); o && !o->prototype && !o->destroyRequested && o->activeInHierarchy()) ActivateTree(*o);
}

// ---------------------------------------------------------------- scenes

void Engine::SetAssetRoot(std::filesystem::path root) { assetRoot = std::move(root); }

bool Engine::SceneExists(std::string_view name) const {
    if (name.empty() || name.find('/') != std::string_view::npos || name.find('\\') != std::string_view::npos ||
        name.find("..") != std::string_view::npos)
        return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(assetRoot / "scenes" / (std::string(name) + ".json"), ec);
}

std::shared_ptr<SceneData> Engine::ReadScene(std::string_view name, bool logMissing) const {
    if (!SceneExists(name)) {
        if (logMissing) Log::Error("LoadScene: no scene named \"", name, "\"; the current scene stays");
        return nullptr;
    }
    return ReadSceneFile(assetRoot / "scenes" / (std::string(name) + ".json"), std::string(name));
}

std::vector<std::string> Engine::ValidateFile(const std::filesystem::path& file) {
    auto data = ReadSceneFile(file, file.stem().string());
    std::vector<std::string> problems = data->problems;
    LoadContext ctx;
    ctx.file = data->file;
    std::error_code ec;
    ctx.template_ = file.parent_path().filename() == "templates";
    std::vector<GameObject*> built = BuildObjects(data->objects, nullptr, ctx, true);
    problems.insert(problems.end(), ctx.problems.begin(), ctx.problems.end());
    // Built as prototypes: never woken, so freeing them calls nothing.
    for (GameObject* o : built) FreeObject(*o);
    return problems;
}

void Engine::LoadScene(std::string_view name) {
    auto data = ReadScene(name, true);
    if (data) pendingScene = std::move(data);
}

void Engine::LoadSceneData(std::shared_ptr<SceneData> data) {
    if (data) pendingScene = std::move(data);
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name = std::string(name);
    if (!SceneExists(name)) {
        Log::Error("LoadSceneAsync: no scene named \"", name, "\"; the current scene stays");
        op->failed = true;
        op->done = true;
        return op;
    }
    std::filesystem::path file = assetRoot / "scenes" / (op->name + ".json");
    asyncLoads.push_back(op);
    std::thread([op, file] {
        op->progress = 0.1f;
        auto data = ReadSceneFile(file, op->name);
        op->data = std::move(data);
        op->progress = 0.9f;
        op->ready = true;
    }).detach();
    return op;
}

void Engine::SwitchScene() {
    for (size_t i = 0; i < asyncLoads.size();) {
        auto& op = asyncLoads[i];
        if (op->ready.load()) {
            pendingScene = op->data;
            op->progress = 1.0f;
            op->done = true; // the switch happens right below, before anyone reads the flag
            asyncLoads.erase(asyncLoads.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    if (!pendingScene) return;
    std::shared_ptr<SceneData> data = std::move(pendingScene);
    pendingScene.reset();
    for (GameObject* r : std::vector<GameObject*>(roots))
        if (!r->keepOnLoad) Destroy(r);
    ProcessDestroyQueue();
    CompactFrameLists();
    if (onPersist) onPersist();
    clock.LevelLoaded();
    BuildScene(*data);
}

void Engine::BuildScene(const SceneData& data) {
    sceneName = data.name;
    for (const auto& p : data.problems) Log::Error(p);
    LoadContext ctx;
    ctx.file = data.file;
    std::vector<GameObject*> built = BuildObjects(data.objects, nullptr, ctx, false);
    for (const auto& p : ctx.problems) Log::Error(p);
    ActivateNew(built);
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->SceneChanged();
}

// ---------------------------------------------------------------- application events

void Engine::ForEachAwakeComponent(const std::function<void(Component&)>& fn) {
    // Handles first: a call may destroy or create components on the way.
    std::vector<Ref<Component>> all;
    ForEachActiveObject([&](GameObject& o) {
        for (auto& c : o.components)
            if (c->awoken) all.emplace_back(c.get());
    });
    for (auto& r : all)
        if (Component* c = r.Get()) fn(*c);
}

void Engine::ApplicationPause(bool paused) {
    ForEachAwakeComponent([paused](Component& c) { c.OnApplicationPause(paused); });
    if (paused && onPersist) onPersist();
}

void Engine::ApplicationFocus(bool focused) {
    ForEachAwakeComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::ApplicationQuit() {
    ForEachAwakeComponent([](Component& c) { c.OnApplicationQuit(); });
    if (onPersist) onPersist();
    quitRequested = true;
}

} // namespace platform
