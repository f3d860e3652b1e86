/*
 * Pins down the order in which the engine creates, enables, starts, updates, disables and destroys
 * components, and what handles and look-ups answer meanwhile. Recorder components append entries
 * such as "A.Awake" to the shared list behind Calls(), which tests clear between phases and
 * compare whole, so an extra call fails as surely as a missing one. Scenes are parsed from JSON
 * text and built during the following step, while other tests create objects directly. Small
 * helper components and systems destroy objects or remove themselves in mid-frame, and a long
 * seeded run checks the tag look-ups against a walk of the scene.
 */
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/SceneData.h"

using namespace platform;
using namespace testing_support;
using Strings = std::vector<std::string>;

namespace {

class LifecycleTest : public EngineTest {};

// Builds the scene from text now (as a scene switch does at the end of a frame).
void LoadNow(Engine& engine, const std::string& text) {
    engine.LoadSceneData(ParseSceneText(text, "test.json", "TestScene"));
    // A step of zero seconds gets to the end of the frame, where the switch happens, without
    // moving game time. The new objects have been woken but not started, which the first test
    // relies on.
    engine.Step(0.0f);
}

TEST_F(LifecycleTest, SceneBuildsAllObjectsThenCreatesAndActivatesInSceneOrderThenStartsBeforeUpdates) {
    LoadNow(engine, R"({"objects": [
        {"name": "A", "components": [{"type": "Recorder", "fields": {"label": "A"}}],
         "children": [{"name": "A1", "components": [{"type": "Recorder", "fields": {"label": "A1"}}]}]},
        {"name": "B", "active": false, "components": [{"type": "Recorder", "fields": {"label": "B"}}]},
        {"name": "C", "components": [{"type": "Recorder", "fields": {"label": "C", "logUpdates": true}}]}
    ]})");
    // Each component is woken and enabled before the next one is woken, and a parent comes before
    // its children.
    EXPECT_EQ(Calls(), (Strings{"A.Awake", "A.OnEnable", "A1.Awake", "A1.OnEnable", "C.Awake", "C.OnEnable"}))
        << "an inactive object's components wait for its first activation";
    Calls().clear();
    Frames(1);
    // All Start calls come before the first Update. Only C logs its updates, so the others' are
    // absent from the list.
    EXPECT_EQ(Calls(), (Strings{"A.Start", "A1.Start", "C.Start", "C.Update"}));
    Calls().clear();
    EXPECT_EQ(engine.Find("B"), nullptr) << "inactive objects are not found";
    Transform* b = nullptr;
    std::vector<GameObject*> roots;
    // Find skips inactive objects, so B is picked out of the root objects by name.
    engine.RootObjects(roots);
    for (auto* r : roots)
        if (r->name == "B") b = &r->transform();
    ASSERT_NE(b, nullptr);
    b->gameObject().SetActive(true);
    // Activation calls the components at once, without waiting for a frame.
    EXPECT_EQ(Calls(), (Strings{"B.Awake", "B.OnEnable"}));
}

TEST_F(LifecycleTest, ComponentCreatedDuringAFrameStartsBeforeItsFirstUpdate) {
    GameObject* o = engine.CreateObject("Host");
    Recorder* first = AddRecorder(o, "first");
    first->logUpdates = true;
    Frames(1);
    Calls().clear();
    Recorder* late = AddRecorder(o, "late"); // as if from inside an Update
    late->logUpdates = true;
    // Awake and OnEnable run inside the call that adds the component; Start waits for the next
    // frame.
    EXPECT_EQ(Calls(), (Strings{"late.Awake", "late.OnEnable"}));
    Calls().clear();
    Frames(1);
    // The late Start comes even before the update of the older component, so starting is a pass of
    // its own ahead of the updates.
    EXPECT_EQ(Calls(), (Strings{"late.Start", "first.Update", "late.Update"}));
}

TEST_F(LifecycleTest, EnabledFlagGatesUpdatesAndFiresActivation) {
    GameObject* o = engine.CreateObject("O");
    Recorder* r = AddRecorder(o, "r");
    Frames(2);
    // The counter runs whether or not logUpdates is set, so updates can be checked without filling
    // the list.
    EXPECT_EQ(r->updates, 2);
    Calls().clear();
    r->SetEnabled(false);
    Frames(3);
    EXPECT_EQ(r->updates, 2);
    r->SetEnabled(true);
    Frames(1);
    EXPECT_EQ(r->updates, 3);
    EXPECT_EQ(Calls(), (Strings{"r.OnDisable", "r.OnEnable"})) << "Start runs once only";
}

TEST_F(LifecycleTest, DestroyIsDeferredToTheEndOfTheFrameAndHandlesThenReadAsNone) {
    GameObject* o = engine.CreateObject("Doomed");
    GameObject* child = engine.CreateObject("Child", &o->transform());
    Recorder* r = AddRecorder(o, "p");
    AddRecorder(child, "c");
    // Taken before the destroy: one handle each for the parent, the child and a component, since
    // all three must empty together.
    ObjectRef ref(o), childRef(child);
    Ref<Recorder> cref(r);
    Frames(1);
    Calls().clear();
    engine.Destroy(o);
    engine.Destroy(o); // twice is harmless
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    Frames(1);
    // The whole subtree is disabled first, parent before child, and only then destroyed. The
    // second Destroy adds no calls.
    EXPECT_EQ(Calls(), (Strings{"p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"}));
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(cref);
    EXPECT_EQ(cref.Get(), nullptr);
    // A new object in the freed slot is not reachable through the old handle.
    GameObject* reuse = engine.CreateObject("Reuse");
    EXPECT_FALSE(ref);
    EXPECT_TRUE(ObjectRef(reuse));
}

TEST_F(LifecycleTest, DestroyAfterADelayInGameSeconds) {
    GameObject* o = engine.CreateObject("Timed");
    ObjectRef ref(o);
    engine.Destroy(o, 0.1f);
    // The delay of 0.1 s must not be reached after four frames and must have passed after six.
    Frames(4);
    EXPECT_TRUE(ref);
    Frames(2);
    EXPECT_FALSE(ref);
}

class SelfDestroyer : public Recorder {
    NR_COMPONENT(SelfDestroyer, Recorder)
public:
    // The base Awake logs first, then the object asks for its own destruction while it is still
    // being created.
    void Awake() override {
        Recorder::Awake();
        Engine::Current().Destroy(&gameObject());
    }
};
void SelfDestroyer::Reflect(TypeBuilder<SelfDestroyer>&) {}

TEST_F(LifecycleTest, DestroyingDuringCreationSuppressesLaterCalls) {
    GameObject* o = engine.CreateObject("O");
    // The pointer is still usable although Awake has already destroyed the object, because freeing
    // waits for the end of the frame. Logging is switched on so that a wrong Update would show.
    o->AddComponent<SelfDestroyer>()->logUpdates = true;
    Frames(2);
    // There is no OnDisable either, as the component was never enabled.
    EXPECT_EQ(Calls(), (Strings{"R.Awake", "R.OnDestroy"})) << "no OnEnable, Start or Update after the destroy";
}

TEST_F(LifecycleTest, DeactivatingAParentDisablesTheSubtreeAndReactivatingEnablesIt) {
    GameObject* p = engine.CreateObject("P");
    GameObject* c = engine.CreateObject("C", &p->transform());
    AddRecorder(p, "p");
    AddRecorder(c, "c");
    Calls().clear();
    p->SetActive(false);
    // The child keeps its own flag and is inactive only through its parent, which is why it comes
    // back without a call of its own.
    EXPECT_FALSE(c->activeInHierarchy());
    EXPECT_TRUE(c->activeSelf());
    p->SetActive(true);
    EXPECT_EQ(Calls(), (Strings{"p.OnDisable", "c.OnDisable", "p.OnEnable", "c.OnEnable"}));
}

TEST_F(LifecycleTest, SurvivorsKeepAcrossSceneLoadsAndOthersGo) {
    // Only the parent is marked, so the child's survival shows that the mark covers the subtree.
    GameObject* keep = engine.CreateObject("Keep");
    GameObject* kid = engine.CreateObject("Kid", &keep->transform());
    GameObject* gone = engine.CreateObject("Gone");
    engine.DontDestroyOnLoad(keep);
    ObjectRef keepRef(keep), kidRef(kid), goneRef(gone);
    LoadNow(engine, R"({"objects": [{"name": "New"}]})");
    EXPECT_TRUE(keepRef);
    EXPECT_TRUE(kidRef) << "children inherit the mark";
    EXPECT_FALSE(goneRef);
    EXPECT_NE(engine.Find("New"), nullptr);
    EXPECT_NE(engine.Find("Keep/Kid"), nullptr);
    EXPECT_EQ(engine.CurrentSceneName(), "TestScene");
}

TEST_F(LifecycleTest, LookUpsByNamePathTagAndType) {
    LoadNow(engine, R"({"objects": [
        {"name": "Base", "tag": "Enemy", "children": [{"name": "Score", "tag": "Enemy"},
                                                        {"name": "Hidden", "active": false}]},
        {"name": "Other", "tag": "Enemy", "components": [{"type": "Recorder"}]}
    ]})");
    ASSERT_NE(engine.Find("Base/Score"), nullptr);
    EXPECT_EQ(engine.Find("Base/Score")->name, "Score");
    EXPECT_EQ(engine.Find("Base/Hidden"), nullptr);
    EXPECT_NE(engine.Find("Base")->transform().Find("Hidden"), nullptr) << "child look-up includes inactive ones";
    std::vector<GameObject*> enemies;
    engine.FindGameObjectsWithTag("Enemy", enemies);
    // Results come in scene order, with children right after their parent, so Score stands before
    // Other.
    ASSERT_EQ(enemies.size(), 3u);
    EXPECT_EQ(enemies[0]->name, "Base");
    EXPECT_EQ(enemies[1]->name, "Score");
    EXPECT_EQ(enemies[2]->name, "Other");
    EXPECT_EQ(engine.FindWithTag("Enemy")->name, "Base");
    EXPECT_EQ(engine.FindWithTag("Nobody"), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(engine.FindObjectOfType<Component>(), nullptr) << "subclasses match";
}

} // namespace

namespace {

class Keeper : public Component {
    NR_COMPONENT(Keeper, Component)
public:
    // Static, so it outlives each scene and each test's engine.
    static Ref<Keeper> instance;
    void Awake() override {
        // A handle to a destroyed object reads as none, so a later Keeper can take over. Only a
        // second live one destroys itself, and it returns before it could replace the instance or
        // be marked to survive.
        if (instance && instance.Get() != this) {
            Calls().push_back("duplicate goes");
            Engine::Current().Destroy(&gameObject());
            return;
        }
        instance = this;
        Engine::Current().DontDestroyOnLoad(&gameObject());
    }
};
Ref<Keeper> Keeper::instance;
void Keeper::Reflect(TypeBuilder<Keeper>&) {}

class SingletonTest : public EngineTest {};

TEST_F(SingletonTest, OneLiveInstanceAcrossScenesAndTheStoreIsSavedAtEachChange) {
    // The scene text names the type as a string, so it has to be registered before the scene is
    // parsed and built.
    ComponentRegistry::Register<Keeper>();
    int persisted = 0;
    engine.onPersist = [&] { ++persisted; };
    const char* scene = R"({"objects": [{"name": "Manager", "components": [{"type": "Keeper"}]}]})";
    engine.LoadSceneData(ParseSceneText(scene, "a.json", "A"));
    Frames(1);
    Keeper* first = Keeper::instance.Get();
    ASSERT_NE(first, nullptr);
    engine.LoadSceneData(ParseSceneText(scene, "b.json", "B"));
    Frames(1);
    // The second scene brings its own Manager, which must give way to the one carried over.
    EXPECT_EQ(Keeper::instance.Get(), first);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"duplicate goes"}));
    std::vector<GameObject*> managers;
    engine.AllActiveObjects(managers);
    EXPECT_EQ(managers.size(), 1u);
    // One save for each of the two scene loads; pausing and quitting below add one each, making
    // four.
    EXPECT_EQ(persisted, 2);
    engine.ApplicationPause(true);
    engine.ApplicationQuit();
    EXPECT_EQ(persisted, 4) << "saved when going to the background and on quit";
    // The next test has another engine, so the static handle must not keep pointing into this one.
    Keeper::instance = nullptr;
}

} // namespace

namespace {

struct CountingSystem : EngineSystem {
    int frames = 0;
    bool leave = false;
    void BeginFrame() override {
        ++frames;
        // Removes itself while the engine is still going through its systems for this frame.
        if (leave) Engine::Current().RemoveSystem(this);
    }
};

TEST_F(LifecycleTest, ASystemLeavingDuringTheFrameSkipsNoOther) {
    CountingSystem a, b;
    a.leave = true;
    engine.AddSystem(&a);
    engine.AddSystem(&b);
    Frames(3);
    // The leaving system comes first on purpose. If its removal shifted the list under the loop,
    // the second one would miss that frame and count 2 instead of 3.
    EXPECT_EQ(a.frames, 1);
    EXPECT_EQ(b.frames, 3);
    // It lives on this test's stack and is gone before the engine, so it must be taken out here.
    engine.RemoveSystem(&b);
}

} // namespace

namespace {

class Killer : public Component {
    NR_COMPONENT(Killer, Component)
public:
    ObjectRef victim;
    void Update() override {
        // The check keeps later frames quiet: once the victim is freed the handle reads as none.
        if (victim) Engine::Current().Destroy(victim.Get());
    }
};
void Killer::Reflect(TypeBuilder<Killer>&) {}

TEST_F(LifecycleTest, AnObjectDestroyedEarlierInTheFrameGetsNoMorePerFrameCalls) {
    Killer* killer = engine.CreateObject("Killer")->AddComponent<Killer>(); // updates before the victim
    GameObject* victim = engine.CreateObject("Victim");
    AddRecorder(victim, "v")->logUpdates = true;
    Frames(1);
    EXPECT_EQ(Calls().back(), "v.Update");
    Calls().clear();
    killer->victim = victim;
    // The destroy happens in the first frame, ahead of the victim's turn to update. The second
    // frame shows that nothing follows.
    Frames(2);
    EXPECT_EQ(Calls(), (Strings{"v.OnDisable", "v.OnDestroy"})) << "no Update after the Destroy in the same frame";
}

// The tag look-ups read the engine's index; they must answer as a walk over the whole scene would,
// order included, while objects are retagged, moved between parents, deactivated and destroyed.
TEST_F(LifecycleTest, TagLookUpsMatchAWalkOfTheSceneThroughEveryChange) {
    // Handles and not pointers, so an entry whose object has been freed reads as null and that
    // step does little or nothing.
    std::vector<ObjectRef> objects;
    // The slow but plain answer: all active objects in scene order, filtered by tag.
    auto walk = [&](std::string_view tag) {
        std::vector<GameObject*> all, tagged;
        engine.AllActiveObjects(all);
        for (GameObject* o : all)
            if (o->CompareTag(tag)) tagged.push_back(o);
        return tagged;
    };
    uint32_t seed = 7;
    auto next = [&](uint32_t n) {
        // A small generator with a fixed seed, so a failure at some step comes back in each run.
        // The low eight bits are dropped because in a generator of this kind they repeat after
        // short cycles.
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    const char* const tags[] = {"Enemy", "Player", "Untagged"};
    for (int step = 0; step < 400; ++step) {
        GameObject* pick = objects.empty() ? nullptr : objects[next(uint32_t(objects.size()))].Get();
        switch (next(6)) {
        case 0:
        case 1: {
            // Creation takes two of the six cases, so the scene tends to grow. With a live pick,
            // the new object becomes its child about half the time, otherwise a root.
            GameObject* o = engine.CreateObject("O" + std::to_string(step), pick && next(2) ? &pick->transform() : nullptr);
            o->SetTag(tags[next(3)]);
            objects.emplace_back(o);
            break;
        }
        case 2:
            if (pick) pick->SetTag(tags[next(3)]);
            break;
        case 3:
            if (pick) {
                GameObject* other = objects[next(uint32_t(objects.size()))].Get();
                // An object must not be moved under its own descendant, which would make a loop.
                // Otherwise it moves under the other one about two times in three, or else becomes
                // a root.
                if (other && !other->transform().IsChildOf(pick->transform()) && next(3))
                    pick->transform().SetParent(&other->transform());
                else pick->transform().SetParent(nullptr);
            }
            break;
        case 4:
            if (pick) pick->SetActive(!pick->activeSelf());
            break;
        case 5:
            if (pick) engine.Destroy(pick);
            break;
        }
        // Running only every seventh step leaves up to six steps in which destroyed objects are
        // still present, and the look-ups must agree with the walk then too.
        if (step % 7 == 0) Frames(1); // destroyed objects are freed at the end of a frame
        for (const char* tag : {"Enemy", "Player"}) {
            std::vector<GameObject*> found;
            engine.FindGameObjectsWithTag(tag, found);
            const std::vector<GameObject*> expected = walk(tag);
            ASSERT_EQ(found, expected) << "step " << step << ", tag " << tag;
            // The single look-up must give the first object in scene order, or null when none
            // carries the tag.
            EXPECT_EQ(engine.FindWithTag(tag), expected.empty() ? nullptr : expected.front()) << "step " << step;
        }
    }
}

} // namespace
