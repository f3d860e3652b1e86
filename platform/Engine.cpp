/*
 * Runs a world of game objects: creates, copies, switches and destroys them and their components,
 * and steps them frame by frame. Everything hangs on the one current Engine, through which handles
 * are resolved to pointers. A component passes through RunAwake and RunEnable, then RunStarts;
 * while a tree is being built, or for a prototype, these are held back, and ActivateTree catches
 * up once the tree is complete. Destroy just marks and queues, and ProcessDestroyQueue does the
 * freeing late in Step, before a waiting scene is switched in. Look-ups, messages, sequences and
 * loading are passed on to the members of Parts.
 */
#include "platform/Engine.h"

#include <algorithm>
#include <atomic>
#include <cassert>

#include "platform/AssetSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "platform/detail/Due.h"
#include "platform/detail/LifecycleQueues.h"
#include "platform/detail/Lookups.h"
#include "platform/detail/Messenger.h"
#include "platform/detail/ObjectStore.h"
#include "platform/detail/SceneLoader.h"
#include "platform/detail/Scheduler.h"
#include "platform/detail/TagIndex.h"

namespace platform {
namespace {
// Set for the lifetime of the current Engine. Without one, the free resolve functions below return
// null, so handles simply read as dead.
Engine* gCurrent = nullptr;

// Holds lifecycle calls back while it lives. It counts rather than sets a flag so that scopes can
// nest: two take the count to 2, and the end of the inner one leaves 1, which still holds.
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
// Hands out 0, 1, 2 and so on, one number per call. The counter is atomic, so two threads asking
// at once get different numbers.
size_t NextServiceIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}
int64_t CurrentFrame() { return Time::frameCount(); }
float GameClock() { return Time::time(); }
float RealClock() { return Time::realtimeSinceStartup(); }
SequenceId StartChildSequence(SlotId owner, Sequence&& child) { return Engine::Current().StartSequence(owner, std::move(child)); }
} // namespace detail

// Members are constructed in the order declared, and the scheduler is given a reference to the
// store, so the store must stay declared before it. Destruction runs the other way round.
struct Engine::Parts {
    explicit Parts(Engine& e) : scheduler(store, e.clock), loader(e) {}
    detail::ObjectStore store;
    detail::LifecycleQueues queues;
    detail::Scheduler scheduler;
    detail::Messenger messenger;
    detail::SceneLoader loader;
    detail::TagIndex tags;
    RemapContext remap; // reused by every copy
    // The storage of freed objects' lists and names, for the next copies.
    std::vector<std::vector<std::unique_ptr<Component>>> spareComponentLists;
    std::vector<std::vector<Transform*>> spareChildLists;
    std::vector<std::string> spareNames;
};

Engine::Engine() {
    assert(!gCurrent && "only one Engine may be current at a time");
    // The engine and its clock are made current before the parts are constructed, so code running
    // in their constructors already finds both.
    gCurrent = this;
    detail::currentClock = &clock;
    parts = std::make_unique<Parts>(*this);
}

Engine::~Engine() {
    // Sequences go before the objects that own them. The engine stays current and its parts stay
    // in place meanwhile, so a destructor run by the store can still resolve handles.
    parts->scheduler.Clear();
    parts->store.Clear();
    // Services outlive the objects (a collider leaves its world in its destructor).
    systems.clear();
    services.Clear();
    parts.reset(); // the loader waits for background reads here
    gCurrent = nullptr;
    detail::currentClock = nullptr;
}

Engine& Engine::Current() {
    assert(gCurrent && "no Engine is current: create one first");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

// ---- objects

GameObject* Engine::ResolveObject(SlotId id) const { return parts->store.Object(id); }
Component* Engine::ResolveComponent(SlotId id) const { return parts->store.ComponentAt(id); }
size_t Engine::LiveObjectCount() const { return parts->store.Live(); }
const std::vector<GameObject*>& Engine::Roots() const { return parts->store.Roots(); }

// Registers a bare object at the end of its parent's children, or of the roots when there is no
// parent. It runs no callbacks; order and sibling come from counters that rise with every object.
GameObject* Engine::CreateObject(std::string name, Transform* parent) {
    auto* obj = new GameObject(std::move(name));
    obj->id = parts->store.AddObject(obj);
    obj->order = nextOrder++;
    obj->sibling = nextSibling++;
    if (parent) {
        obj->tf.parentTf = parent;
        parent->children.push_back(&obj->tf);
        // Whatever is added under a template belongs to the template, and so gets no lifecycle
        // calls either.
        obj->prototype = parent->gameObject().prototype;
    } else {
        parts->store.Roots().push_back(obj);
    }
    return obj;
}

// Takes ownership. The id, owner and place in the object are all set before any callback, since
// Awake may already look up its own object or hand out a handle to itself.
Component* Engine::AddComponent(GameObject& obj, std::unique_ptr<Component> c) {
    Component* raw = c.release();
    raw->id = parts->store.AddComponent(raw);
    raw->owner = &obj;
    obj.components.emplace_back(raw);
    // A union of the callback flags of the object's components: flags 1 and 4 give 5.
    // DestroyComponentNow works it out again when one leaves.
    obj.componentCalls |= raw->GetType().callbacks;
    // On a live, active object the component wakes at once. Otherwise it waits for ActivateTree,
    // which runs when the build ends or the object becomes active.
    if (building == 0 && !obj.prototype && !obj.destroyRequested && obj.activeInHierarchy()) {
        RunAwake(*raw);
        RunEnable(*raw);
    }
    return raw;
}

GameObject* Engine::CreateFromDef(const ObjectDef& def, Transform* parent, bool prototype) {
    GameObject* obj = CreateObject(def.name, parent);
    if (prototype && !parent) {
        obj->prototype = true;
        // A template's root is taken off the root list, so the look-ups and the scene switch,
        // which walk that list, do not meet it. Its children get the prototype flag through
        // CreateObject.
        parts->store.RemoveRoot(obj);
    }
    obj->tagName = def.tag;
    parts->tags.Add(*obj);
    obj->layer = def.layer;
    obj->activeFlag = def.active;
    obj->tf.localPos = def.position;
    obj->tf.localRot = Quat::Euler(def.rotation);
    obj->tf.localScl = def.scale;
    obj->tf.Changed();
    return obj;
}

void Engine::AddBuiltComponent(GameObject& obj, Component* c, bool enabled) {
    // Must come before AddComponent, which may run RunEnable at once, and that reads the flag.
    c->enabledFlag = enabled;
    AddComponent(obj, std::unique_ptr<Component>(c));
}

void Engine::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    // The flag goes on the root because SwitchScene tests roots alone. Keeping one nested object
    // therefore keeps its whole tree.
    obj->tf.root()->object->keepOnLoad = true;
}

// ---- lifecycle

void Engine::RunAwake(Component& c) {
    // Awake runs once at most: the flag is set before the call, so an Awake that leads back here
    // does nothing more. Whether the component is enabled is not asked, so a disabled one on an
    // active object wakes too.
    if (c.awoken || c.destroyRequested || c.owner->destroyRequested) return;
    c.awoken = true;
    c.Awake();
}

// enableCalled pairs OnEnable with OnDisable. It is set, and the frame lists are joined, before
// OnEnable runs, so a component that disables itself there goes through RunDisable and leaves the
// lists again.
void Engine::RunEnable(Component& c) {
    if (!c.awoken || !c.enabledFlag || c.enableCalled || c.destroyRequested || c.owner->destroyRequested) return;
    if (!c.owner->activeInHierarchy()) return;
    c.enableCalled = true;
    parts->queues.AddToFrameLists(c, c.GetType().callbacks);
    c.OnEnable();
    // Start is queued once, not run. Enabling, disabling and enabling again before the queue is
    // drained leaves a single entry, because startQueued stays set until then.
    if (!c.started && !c.startQueued) {
        c.startQueued = true;
        parts->queues.QueueStart(c.id);
    }
}

void Engine::RunDisable(Component& c, bool objectDeactivated) {
    // Sequences stop when the object goes inactive or is destroyed, even if the component was
    // never enabled. Merely disabling the component lets them run on.
    if (objectDeactivated) StopSequencesOf(c);
    if (!c.enableCalled) return;
    c.enableCalled = false;
    parts->queues.RemoveFromFrameLists(c);
    c.OnDisable();
}

void Engine::ActivateTree(GameObject& obj) {
    // Walks by index and reads the size anew each time, since Awake or OnEnable may add components
    // and move the list. An object's own components come before its children.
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
        // A child whose own flag is off was inactive already, and so was everything below it.
        if (child.activeFlag) DeactivateTree(child);
    }
}

void Engine::SetObjectActive(GameObject& obj, bool on) {
    if (obj.activeFlag == on) return;
    // What counts is activity through the whole hierarchy. Switching on a child of an inactive
    // parent gives false before and false after, so nothing runs; ActivateTree reaches it when the
    // parent comes on.
    bool was = obj.activeInHierarchy();
    obj.activeFlag = on;
    bool now = obj.activeInHierarchy();
    // The flag is kept even when no callbacks follow: CloneTree copies it from a template, and
    // ActivateTree reads it after a build.
    if (obj.prototype || building > 0 || obj.destroyRequested) return;
    if (was && !now) DeactivateTree(obj);
    else if (!was && now) ActivateTree(obj);
}

// Called with the new parent already in place, which is why the caller must pass the activity from
// before the move. It keeps the root list true: an object with a parent is not on it, and one
// without is on it once, unless it is a prototype.
void Engine::HierarchyChanged(GameObject& obj, bool wasActive) {
    auto& roots = parts->store.Roots();
    auto it = std::find(roots.begin(), roots.end(), &obj);
    obj.sibling = nextSibling++; // it joined the end of its parent's children, or of the roots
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
    // During a build, or on a prototype, only the flag is recorded; RunEnable reads it when the
    // object is activated.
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

void Engine::RunStarts() {
    parts->queues.DrainStarts([this](SlotId id) {
        Component* c = ResolveComponent(id);
        if (!c) return;
        // Cleared even if Start is skipped below. A component disabled before its turn can then be
        // queued again by its next RunEnable.
        c->startQueued = false;
        if (c->started || !c->enableCalled || c->destroyRequested || c->owner->destroyRequested) return;
        c->started = true;
        c->Start();
    });
}

// ---- the frame

void Engine::Step(float realDeltaSeconds) {
    // While this is set, RemoveSystem blanks a slot instead of erasing it, which is why the walks
    // below test for null. They go by index because a system may be added on the way.
    inFrame = true;
    clock.BeginFrame(realDeltaSeconds);
    detail::LifecycleQueues& queues = parts->queues;

    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->BeginFrame();
    RunStarts();
    RunFixedSteps();
    // A second round for components enabled during the fixed steps, so that their Start comes
    // before this frame's Update.
    RunStarts();
    queues.ForEach(detail::FrameList::Update, [](Component& c) {
        // A component enabled during this pass may already be on the list without having started;
        // its first Update waits for a later frame.
        if (c.started) c.Update();
    });
    // Sequences and delayed calls see the results of this frame's Update, and LateUpdate sees
    // theirs.
    parts->scheduler.RunSequences();
    parts->scheduler.RunDelayedCalls();
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->AfterUpdate();
    queues.ForEach(detail::FrameList::LateUpdate, [](Component& c) {
        if (c.started) c.LateUpdate();
    });
    ProcessDestroyQueue();
    queues.CompactFrameLists();
    // The switch waits until the old scene has had its full frame and its destroyed objects are
    // freed. EndFrame then already runs with the new scene.
    SwitchScene();
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->EndFrame();
    inFrame = false;
    systems.erase(std::remove(systems.begin(), systems.end(), nullptr), systems.end());
}

void Engine::Run(int frames, float dt) {
    // The quit flag is tested between frames, so the frame in which it is set still runs to its
    // end.
    for (int i = 0; i < frames && !quitRequested; ++i) Step(dt);
}

void Engine::RunFixedSteps() {
    // Frame time is saved up and spent in equal steps. With a step of 0.02, a frame of 0.05 runs
    // two and carries 0.01 into the next frame. A step of zero runs none, as subtracting it would
    // never end the loop.
    fixedAccumulator += clock.deltaTime();
    while (clock.fixedDeltaTime > 0 && detail::Due(fixedAccumulator, clock.fixedDeltaTime)) {
        fixedAccumulator -= clock.fixedDeltaTime;
        clock.BeginFixedStep();
        parts->queues.ForEach(detail::FrameList::FixedUpdate, [](Component& c) {
            if (c.started) c.FixedUpdate();
        });
        for (size_t i = 0; i < systems.size(); ++i)
            if (systems[i]) systems[i]->FixedStep(clock.fixedDeltaTime);
        clock.EndFixedStep();
    }
}

void Engine::AddSystem(EngineSystem* s) {
    // Null and a system already present are ignored, so each is called once per phase.
    if (s && std::find(systems.begin(), systems.end(), s) == systems.end()) systems.push_back(s);
}

void Engine::RemoveSystem(EngineSystem* s) {
    // Inside a frame the slot is only cleared, so the walk over the systems skips nobody.
    if (inFrame) std::replace(systems.begin(), systems.end(), s, static_cast<EngineSystem*>(nullptr));
    else systems.erase(std::remove(systems.begin(), systems.end(), s), systems.end());
}

// ---- destruction

void Engine::MarkDestroyed(GameObject& o) {
    // Marking the whole tree makes a later Destroy of any object in it do nothing. Only the top
    // needs to be queued, since DestroyNow takes the rest along.
    o.destroyRequested = true;
    // No more per-frame calls once destroyed; OnDisable and OnDestroy still come at the end of the frame.
    for (auto& c : o.components) parts->queues.RemoveFromFrameLists(*c);
    for (Transform* c : o.tf.children) MarkDestroyed(*c->object);
}

void Engine::Destroy(GameObject* obj, float delaySeconds) {
    if (!obj || obj->destroyRequested) return;
    if (delaySeconds > 0) {
        // Until it is due the object is not marked and lives on as usual. At time 10 a delay of
        // 2.5 gives 12.5. The empty component handle tells ProcessDestroyQueue that this entry is
        // for an object.
        parts->queues.QueueDelayedDestroy(obj->id, {}, clock.time() + delaySeconds);
        return;
    }
    MarkDestroyed(*obj);
    parts->queues.QueueDestroy(obj->id, {});
}

void Engine::Destroy(Component* c, float delaySeconds) {
    if (!c || c->destroyRequested) return;
    if (delaySeconds > 0) {
        parts->queues.QueueDelayedDestroy({}, c->id, clock.time() + delaySeconds);
        return;
    }
    c->destroyRequested = true;
    parts->queues.RemoveFromFrameLists(*c);
    parts->queues.QueueDestroy({}, c->id);
}

void Engine::ProcessDestroyQueue() {
    const float now = clock.time();
    // Delayed entries that have come due go through the ordinary Destroy, which marks and queues
    // them, so the drain below frees them in this same call. Entries are handles: whatever has
    // been freed meanwhile resolves to null and is skipped.
    parts->queues.TakeDueDestroys([now](float due) { return detail::Due(now, due); },
                                  [this](SlotId object, SlotId component) {
                                      if (GameObject* o = ResolveObject(object)) Destroy(o);
                                      if (Component* c = ResolveComponent(component)) Destroy(c);
                                  });
    parts->queues.DrainDestroys(
        [this](SlotId id) {
            if (Component* c = ResolveComponent(id)) DestroyComponentNow(*c);
        },
        [this](SlotId id) {
            if (GameObject* o = ResolveObject(id)) DestroyNow(*o);
        });
}

void Engine::DestroyNow(GameObject& obj) {
    // Pre-order ids of the tree; kept in the queues so that destroying allocates nothing once warm.
    std::vector<SlotId>& tree = parts->queues.TreeScratch();
    // The scratch list is shared with calls nested inside the callbacks below. Each call works
    // from its own base upwards and trims back to it at the end. Entries are read by index because
    // a nested call may move the storage.
    const size_t base = tree.size();
    tree.push_back(obj.id);
    // The list doubles as its own work queue. If A has children B and C, and B has D, it grows to
    // A, B, C, D: a parent stands before its children.
    for (size_t i = base; i < tree.size(); ++i) {
        GameObject* o = ResolveObject(tree[i]);
        if (!o) continue;
        for (Transform* c : o->tf.children) tree.push_back(c->object->id);
    }
    // Three rounds over the tree: every OnDisable, then every OnDestroy, then the freeing.
    // OnDestroy can thus still reach the other objects of the tree. Each entry is resolved again
    // because a callback may have freed it.
    for (size_t i = base; i < tree.size(); ++i)
        if (GameObject* o = ResolveObject(tree[i]))
            for (size_t k = 0; k < o->components.size(); ++k) RunDisable(*o->components[k], true);
    for (size_t i = base; i < tree.size(); ++i) {
        GameObject* o = ResolveObject(tree[i]);
        if (!o) continue;
        for (size_t k = 0; k < o->components.size(); ++k) {
            Component& c = *o->components[k];
            if (c.awoken) {
                // OnDestroy is owed just to components that had Awake. Clearing the flag first
                // keeps a nested destroy from calling it twice.
                c.awoken = false;
                c.OnDestroy();
            }
        }
    }
    if (GameObject* o = ResolveObject(tree[base])) FreeObject(*o);
    tree.resize(base);
}

void Engine::DestroyComponentNow(Component& c) {
    RunDisable(c, true);
    if (c.awoken) {
        c.awoken = false;
        c.OnDestroy();
    }
    GameObject& obj = *c.owner;
    // The id is given up while the component still exists, so handles are dead before its memory
    // goes. Erasing it from the list below deletes it, and c must not be used after that.
    parts->store.FreeComponent(c.id);
    auto it = std::find_if(obj.components.begin(), obj.components.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != obj.components.end()) obj.components.erase(it);
    // Built anew rather than by clearing bits, since another component may need the same callback.
    obj.componentCalls = 0;
    for (const auto& k : obj.components) obj.componentCalls |= k->GetType().callbacks;
}

void Engine::SetObjectTag(GameObject& obj, std::string_view tag) {
    // The index is handed nothing but the object, so it must be taken out while it still bears the
    // old tag and put back under the new one.
    parts->tags.Remove(obj);
    obj.tagName = std::string(tag);
    parts->tags.Add(obj);
}

namespace {
// Room beyond the source's counts, so a reused list always fits and a child laid on later (a hit
// flash) does not grow it.
constexpr size_t kListRoom = 16, kChildListRoom = 32, kChildRoom = 4;
// Freed lists and names kept for later copies: a scene's worth at most.
constexpr size_t kSpares = 4096;

// The spare lists' own storage is taken once, whole, rather than grown on some later free.
template <class T> void KeepSpare(std::vector<T>& spares, T&& item) {
    if (spares.capacity() < kSpares) spares.reserve(kSpares);
    spares.push_back(std::move(item));
}
} // namespace

// Frees the children first, from the last one back. The loop ends because each nested call takes
// its object out of the parent's list further down, so that removal must stay.
void Engine::FreeObject(GameObject& obj) {
    while (!obj.tf.children.empty()) FreeObject(*obj.tf.children.back()->object);
    parts->tags.Remove(obj);
    for (auto& c : obj.components) {
        parts->queues.RemoveFromFrameLists(*c);
        parts->store.FreeComponent(c->id);
    }
    if (obj.tf.parentTf) {
        auto& sib = obj.tf.parentTf->children;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj.tf), sib.end());
    } else {
        parts->store.RemoveRoot(&obj);
    }
    // Handles to the object stop resolving here, while gone keeps it alive until the end of the
    // function, long enough to save its storage.
    std::unique_ptr<GameObject> gone = parts->store.ReleaseObject(obj.id);
    gone->components.clear(); // its components die first, as in its destructor
    // Its lists and name keep their storage for the next copy; only lists with a copy's room are kept,
    // as a smaller one would grow again when reused.
    Parts& p = *parts;
    // The room tested is capacity, not size: an emptied list with room for 16 is kept, while one
    // with room for 8 goes with the object.
    if (gone->components.capacity() >= kListRoom && p.spareComponentLists.size() < kSpares)
        KeepSpare(p.spareComponentLists, std::move(gone->components));
    if (gone->tf.children.capacity() >= kChildListRoom && p.spareChildLists.size() < kSpares)
        KeepSpare(p.spareChildLists, std::move(gone->tf.children));
    // A capacity no larger than an empty string's means the text sits inside the string object
    // itself, so there is no storage worth saving.
    if (gone->name.capacity() > std::string().capacity() && p.spareNames.size() < kSpares)
        KeepSpare(p.spareNames, std::move(gone->name));
}

// ---- look-ups

GameObject* Engine::Find(std::string_view nameOrPath) const { return detail::Find(Roots(), nameOrPath); }
GameObject* Engine::FindWithTag(std::string_view tag) const {
    // Tags that the index does not cover are searched for by walking the trees from the roots.
    if (!detail::TagIndex::Indexed(tag)) return detail::FindWithTag(Roots(), tag);
    return parts->tags.First(tag);
}
void Engine::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    if (!detail::TagIndex::Indexed(tag)) detail::FindAllWithTag(Roots(), tag, out);
    else parts->tags.All(tag, out);
}
void Engine::AllActiveObjects(std::vector<GameObject*>& out) const { detail::AllActive(Roots(), out); }

void Engine::RootObjects(std::vector<GameObject*>& out) const {
    for (GameObject* r : Roots())
        if (!r->destroyRequested) out.push_back(r);
}

// ---- messages, delayed calls and sequences: the messenger's and the scheduler's

void Engine::SendMessageTo(GameObject& obj, std::string_view name, const MessageArg& arg, SendOptions options,
                           bool withChildren) {
    parts->messenger.SendTo(obj, name, arg, options, withChildren);
}

void Engine::SendMessageToAll(std::string_view name, const MessageArg& arg, SendOptions options) {
    parts->messenger.SendToAll(Roots(), name, arg, options);
}

void Engine::Invoke(Component& c, std::string_view method, float delay) { parts->scheduler.Invoke(c, method, delay); }
void Engine::CancelInvoke(const Component& c, std::string_view method) { parts->scheduler.CancelInvoke(c, method); }
bool Engine::IsInvoking(const Component& c, std::string_view method) const {
    return parts->scheduler.IsInvoking(c, method);
}
SequenceId Engine::StartSequence(Component& c, Sequence&& seq) { return parts->scheduler.Start(c.id, std::move(seq)); }
SequenceId Engine::StartSequence(SlotId owner, Sequence&& seq) { return parts->scheduler.Start(owner, std::move(seq)); }
void Engine::StopSequence(SequenceId id) { parts->scheduler.Stop(id); }
void Engine::StopSequencesOf(const Component& c) { parts->scheduler.StopAllOf(c.id); }
bool Engine::IsSequenceRunning(SequenceId id) const { return parts->scheduler.IsRunning(id); }

// ---- copies

void Engine::ReserveCopies(size_t copies) {
    // Tops the spare lists up to the given number rather than adding to them: asking for 50 twice
    // leaves 50. The roots get room on top of those present, so 30 roots and 50 copies reserve 80.
    Parts& p = *parts;
    // More than common standard libraries hold inside the string itself, so FreeObject will find
    // storage worth keeping when such a name comes back.
    constexpr size_t kNameRoom = 32;
    while (p.spareComponentLists.size() < copies) p.spareComponentLists.emplace_back().reserve(kListRoom);
    while (p.spareChildLists.size() < copies) p.spareChildLists.emplace_back().reserve(kChildListRoom);
    while (p.spareNames.size() < copies) p.spareNames.emplace_back().reserve(kNameRoom);
    p.remap.objects.reserve(std::max(p.remap.objects.capacity(), copies));
    p.queues.ReserveDestroys(copies);
    std::vector<GameObject*>& roots = p.store.Roots();
    roots.reserve(roots.size() + copies); // every copy may be a new root
}

// Copies one object and, by recursion, its children, noting each source id with its copy in remap.
// Must run inside a BuildScope, as CopyTree arranges; otherwise AddComponent could call Awake on a
// half-built tree whose references still point at the source.
GameObject* Engine::CloneTree(const GameObject& src, Transform* parent, RemapContext& remap) {
    Parts& p = *parts;
    std::string name;
    if (!p.spareNames.empty()) {
        name = std::move(p.spareNames.back());
        p.spareNames.pop_back();
    }
    // assign reuses the storage of the spare string, whatever text it held before.
    name.assign(src.name);
    GameObject* obj = CreateObject(std::move(name), parent);
    // Every copy gets a component list with room, an empty holder too (a component may be added later).
    if (!p.spareComponentLists.empty()) {
        // Spare lists are empty when they come back here: FreeObject clears the components and has
        // already removed every child.
        obj->components = std::move(p.spareComponentLists.back());
        p.spareComponentLists.pop_back();
    }
    if (!src.tf.children.empty() && !p.spareChildLists.empty()) {
        obj->tf.children = std::move(p.spareChildLists.back());
        p.spareChildLists.pop_back();
    }
    obj->tagName = src.tagName;
    parts->tags.Add(*obj);
    obj->layer = src.layer;
    obj->activeFlag = src.activeFlag;
    // A copy is live even when its source is a template. This also overrides the flag CreateObject
    // took from the parent.
    obj->prototype = false;
    obj->tf.localPos = src.tf.localPos;
    obj->tf.localRot = src.tf.localRot;
    obj->tf.localScl = src.tf.localScl;
    obj->tf.Changed();
    obj->components.reserve(std::max(src.components.size(), kListRoom));
    // Three children ask for 3 + 4 = 7 and get 32; forty ask for 44 and get 44. A spare list that
    // is already large enough is not reallocated.
    if (!src.tf.children.empty()) obj->tf.children.reserve(std::max(src.tf.children.size() + kChildRoom, kChildListRoom));
    remap.objects.emplace_back(src.id, obj);
    for (const auto& c : src.components) {
        if (c->IsDestroyed()) continue;
        const ComponentType& type = c->GetType();
        // A component type without a clone function is logged and left out; the rest of the object
        // is still copied.
        if (!type.clone) {
            Log::Error("Instantiate: the component ", type.name, " of \"", src.name, "\" cannot be copied");
            continue;
        }
        Component* copy = type.clone(*c);
        copy->enabledFlag = c->enabledFlag; // a field-by-field copy would lose it
        // Gives the copy its own id and its new owner. The enabled flag is set before this, as in
        // AddBuiltComponent.
        AddComponent(*obj, std::unique_ptr<Component>(copy));
    }
    for (Transform* child : src.tf.children)
        if (!child->object->destroyRequested) CloneTree(*child->object, &obj->tf, remap);
    return obj;
}

// Builds the whole copy in silence, redirects its references, then wakes it. The position and
// rotation are given together or not at all, since the rotation is read whenever there is a
// position.
GameObject* Engine::CopyTree(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation) {
    RemapContext& remap = parts->remap;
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
        // Runs after the last object has been cloned, because a field may refer to one that comes
        // later in the tree.
        for (auto& [_, copy] : remap.objects)
            for (auto& c : copy->components)
                for (const auto& f : c->GetType().fields)
                    if (f.remap) f.remap(c.get(), remap);
        // Emptied before anything wakes up. An Awake may instantiate again, and that nested copy
        // uses the same shared table.
        remap.objects.clear();
    }
    // The callbacks run by ActivateTree may destroy the copy, so it is held by handle and the
    // result is null once it is gone.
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
    // A template without a root yields null instead of a copy.
    return root ? CopyTree(*root, parent, nullptr, nullptr) : nullptr;
}

GameObject* Engine::Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent) {
    GameObject* root = tmpl.Root();
    return root ? CopyTree(*root, parent, &position, &rotation) : nullptr;
}

// ---- scenes and templates: the scene loader's

void Engine::SetAssetRoot(std::filesystem::path root) {
    parts->loader.SetSource(std::make_shared<DiskAssetSource>(std::move(root)));
}
void Engine::SetAssetSource(std::shared_ptr<const AssetSource> source) { parts->loader.SetSource(std::move(source)); }
const std::filesystem::path& Engine::AssetRoot() const { return parts->loader.Source().Root(); }
bool Engine::SceneExists(std::string_view name) const { return parts->loader.SceneExists(name); }
bool Engine::TemplateExists(std::string_view name) const { return parts->loader.TemplateExists(name); }
void Engine::LoadScene(std::string_view name) { parts->loader.Load(name); }
void Engine::LoadSceneData(std::shared_ptr<SceneData> data) { parts->loader.LoadData(std::move(data)); }
std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(std::string_view name) { return parts->loader.LoadAsync(name); }
void Engine::SetSynchronousLoads(bool on) { parts->loader.SetSynchronous(on); }
const Template* Engine::LoadTemplate(std::string_view name) { return parts->loader.LoadTemplate(name); }
std::vector<std::string> Engine::ValidateFile(const std::filesystem::path& file) { return parts->loader.Validate(file); }

std::vector<GameObject*> Engine::BuildObjects(const std::vector<ObjectDef>& defs, Transform* parent,
                                              LoadContext& ctx, bool prototype) {
    // Lifecycle calls are held back for the whole build, so the caller has to wake the result
    // afterwards, as SwitchScene does with ActivateNew.
    BuildScope scope(building);
    return parts->loader.Build(defs, parent, ctx, prototype);
}

void Engine::ActivateNew(const std::vector<GameObject*>& newRoots) {
    // Waking one root may destroy another or switch it off, so they are kept as handles and each
    // is tested when its turn comes.
    std::vector<ObjectRef> refs(newRoots.begin(), newRoots.end());
    for (const ObjectRef& r : refs)
        if (GameObject* o = r.Get(); o && !o->prototype && !o->destroyRequested && o->activeInHierarchy()) ActivateTree(*o);
}

// Replaces the scene if one is waiting. Old roots not marked to be kept are destroyed completely,
// callbacks included, before the first new object is made, so the two scenes do not overlap.
void Engine::SwitchScene() {
    std::shared_ptr<SceneData> data = parts->loader.TakePending();
    if (!data) return;
    for (GameObject* r : std::vector<GameObject*>(Roots()))
        if (!r->keepOnLoad) Destroy(r);
    ProcessDestroyQueue();
    parts->queues.CompactFrameLists();
    // Comes after the old scene's OnDestroy calls, so what they changed is there to be saved, and
    // before any new component wakes.
    if (onPersist) onPersist();
    clock.LevelLoaded();
    sceneName = data->name;
    // Problems found while loading are logged and do not stop the switch; whatever could be built
    // is used.
    for (const auto& p : data->problems) Log::Error(p);
    LoadContext ctx;
    ctx.file = data->file;
    std::vector<GameObject*> built = BuildObjects(data->objects, nullptr, ctx, false);
    for (const auto& p : ctx.problems) Log::Error(p);
    ActivateNew(built);
    // Systems hear of the change when the new objects have already had Awake and OnEnable, though
    // not yet Start, which waits for the next frame.
    for (size_t i = 0; i < systems.size(); ++i)
        if (systems[i]) systems[i]->SceneChanged();
}

// ---- application events

void Engine::ForEachAwakeComponent(const std::function<void(Component&)>& fn) {
    // Handles first: a call may destroy or create components on the way.
    std::vector<Ref<Component>> all;
    // Components on inactive objects are not told. A disabled one on an active object is, because
    // just awoken is tested.
    std::vector<GameObject*> active;
    AllActiveObjects(active);
    for (GameObject* o : active)
        for (auto& c : o->components)
            if (c->awoken) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.Get()) fn(*c);
}

void Engine::ApplicationPause(bool paused) {
    ForEachAwakeComponent([paused](Component& c) { c.OnApplicationPause(paused); });
    // Saving follows the component calls, so what they change in response is included. Coming back
    // from a pause saves nothing.
    if (paused && onPersist) onPersist();
}

void Engine::ApplicationFocus(bool focused) {
    ForEachAwakeComponent([focused](Component& c) { c.OnApplicationFocus(focused); });
}

void Engine::ApplicationQuit() {
    ForEachAwakeComponent([](Component& c) { c.OnApplicationQuit(); });
    if (onPersist) onPersist();
    // Destroys nothing by itself: Run sees the flag and starts no further frame.
    quitRequested = true;
}

} // namespace platform
