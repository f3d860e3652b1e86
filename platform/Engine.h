#pragma once
// The engine's world: every live scene object and component, the frame loop, the destroy queue,
// named messages, delayed calls, timed sequences and scene switching. One Engine is current at a
// time (the application's, or a test's); game code reaches it through Engine::Current().
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/Clock.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Sequence.h"
#include "platform/Services.h"

namespace platform {

class Template;
struct ObjectSpec;
struct SceneData;
class SceneLoadOperation;
struct LoadContext;

// A service that joins the frame at fixed points (physics, tweens, audio, input, rendering).
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    virtual void BeginFrame() {}             // before anything else of the frame (input)
    virtual void FixedStep(float /*dt*/) {}  // once per physics step, after the FixedUpdate calls
    virtual void AfterUpdate() {}            // after Update, sequences and delayed calls (tweens)
    virtual void EndFrame() {}               // after LateUpdate and the destroy queue (rendering, audio)
    virtual void SceneChanged() {}           // a new scene has just been built
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static bool HasCurrent();
    // The one clock of this engine (Time reads it).
    platform::Clock& Clock() { return clock; }
    const platform::Clock& Clock() const { return clock; }

    // --- objects ---
    // A new, active, empty object at the origin (under parent when given).
    GameObject* CreateObject(std::string name, Transform* parent = nullptr);
    // Adds a component; on an active object its creation and activation calls run inside this call.
    Component* AddComponent(GameObject& obj, std::unique_ptr<Component> c);
    // Deferred to the end of the frame (or delaySeconds of game time later); twice is harmless.
    void Destroy(GameObject* obj, float delaySeconds = 0);
    void Destroy(Component* c, float delaySeconds = 0);
    // Marks a root object (and so its children) to survive scene loads.
    void DontDestroyOnLoad(GameObject* obj);
    // Copies an object hierarchy (a scene object or a template's), creation and activation included.
    GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject* Instantiate(const GameObject& original, Vec3 position, Quat rotation, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, Vec3 position, Quat rotation, Transform* parent = nullptr);
    // A template by name from assets/templates (loaded once, kept for the process); null and a log line if absent.
    const Template* LoadTemplate(std::string_view name);

    // --- look-ups (active objects only, survivors included, in a stable scene order) ---
    GameObject* Find(std::string_view nameOrPath) const;
    GameObject* FindWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    void AllActiveObjects(std::vector<GameObject*>& out) const;
    void RootObjects(std::vector<GameObject*>& out) const;
    template <class T> T* FindObjectOfType() const;
    template <class T> void FindObjectsOfType(std::vector<T*>& out) const;

    // --- named messages to every active scene object ---
    void SendMessageToAll(std::string_view name, const MessageArg& arg = {},
                          SendOptions options = SendOptions::DontRequireReceiver);

    // --- the frame ---
    // One whole frame of realDeltaSeconds (clamped by Time::maximumDeltaTime()).
    void Step(float realDeltaSeconds);
    // Runs `frames` frames of dt each (tests, tools, headless play).
    void Run(int frames, float dt);
    void AddSystem(EngineSystem* s);
    void RemoveSystem(EngineSystem* s);

    // --- services: owned by the engine, destroyed with it after its objects, the last added first ---
    // A service that is an EngineSystem joins the frame here, in the order of adding.
    template <class T, class... Args> T& Add(Args&&... args) {
        T& s = services.Add<T>(std::forward<Args>(args)...);
        if constexpr (std::is_base_of_v<EngineSystem, T>) AddSystem(&s);
        return s;
    }
    template <class T> T* Find() const { return services.Find<T>(); }
    template <class T> T& Get() const { return services.Get<T>(); }
    // The engine's own state outside the frame (screen, generator, settings): made on first use.
    template <class T> T& FindOrAdd() {
        static_assert(!std::is_base_of_v<EngineSystem, T>, "a system joins the frame: add it where the engine is built");
        if (T* s = services.Find<T>()) return *s;
        return services.Add<T>();
    }

    // --- scenes ---
    void SetAssetRoot(std::filesystem::path root);
    const std::filesystem::path& AssetRoot() const { return assetRoot; }
    // Takes effect at the end of the frame; an unknown name is logged and the current scene stays.
    void LoadScene(std::string_view name);
    // Reads and parses off the main thread; the scene switches at the end of the frame it is ready in.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Builds a scene from data right now (tests and tools); replaces the current scene at the end of the frame.
    void LoadSceneData(std::shared_ptr<SceneData> data);
    const std::string& CurrentSceneName() const { return sceneName; }
    bool SceneExists(std::string_view name) const;
    // Builds a scene or template file aside (no lifecycle calls) and returns every problem found in it.
    std::vector<std::string> ValidateFile(const std::filesystem::path& file);

    // --- application events ---
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    void ApplicationQuit();
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // Called when the game goes to the background or quits, and at each scene change (the preferences' save).
    std::function<void()> onPersist;

    // --- internals for Component and GameObject ---
    GameObject* ResolveObject(SlotId id) const;
    Component* ResolveComponent(SlotId id) const;
    void HierarchyChanged(GameObject& obj, bool wasActive);
    void SetObjectActive(GameObject& obj, bool on);
    void SetComponentEnabled(Component& c, bool on);
    void SendMessageTo(GameObject& obj, std::string_view name, const MessageArg& arg, SendOptions options,
                       bool withChildren);
    void Invoke(Component& c, std::string_view method, float delay);
    void CancelInvoke(const Component& c, std::string_view method); // empty: all of them
    bool IsInvoking(const Component& c, std::string_view method) const;
    SequenceId StartSequence(Component& c, Sequence&& seq);
    SequenceId StartSequence(SlotId owner, Sequence&& seq);
    void StopSequence(SequenceId id);
    void StopSequencesOf(const Component& c);
    bool IsSequenceRunning(SequenceId id) const;
    // Builds objects from data without their lifecycle calls; the caller runs ActivateNew afterwards.
    std::vector<GameObject*> BuildObjects(const std::vector<ObjectSpec>& specs, Transform* parent, LoadContext& ctx,
                                          bool prototype);
    void ActivateNew(const std::vector<GameObject*>& roots);
    size_t LiveObjectCount() const { return liveObjects; }

private:
    struct ObjectSlot {
        std::unique_ptr<GameObject> obj;
        uint32_t generation = 1;
    };
    struct ComponentSlot {
        Component* c = nullptr;
        uint32_t generation = 1;
    };
    struct DelayedCall {
        SlotId owner;
        const MessageEntry* entry = nullptr;
        float due = 0;
        uint64_t order = 0;
    };
    struct DelayedDestroy {
        SlotId object;
        SlotId component;
        float due = 0;
    };
    struct SequenceSlot {
        Sequence::Handle handle;
        SlotId owner;
        uint32_t generation = 1;
        bool running = false;
        bool cancelled = false;
    };

    void RegisterObject(GameObject& obj);
    void RegisterComponent(GameObject& obj, Component& c);
    void RunAwake(Component& c);
    void RunEnable(Component& c);
    void RunDisable(Component& c, bool objectDeactivated);
    void ActivateTree(GameObject& obj);
    void DeactivateTree(GameObject& obj);
    void QueueStart(Component& c);
    void RunStarts();
    void AddToFrameLists(Component& c);
    void RemoveFromFrameLists(Component& c);
    void CompactFrameLists();
    void RunFixedSteps();
    void RunDelayedCalls();
    void RunSequences();
    void ResumeSequence(uint32_t index);
    void FinishSequence(uint32_t index);
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& obj);
    void MarkDestroyed(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& obj);
    void SwitchScene();
    void BuildScene(const SceneData& data);
    GameObject* CloneTree(const GameObject& src, Transform* parent, struct RemapContext& remap);
    void ForEachActiveObject(const std::function<void(GameObject&)>& fn) const;
    void ForEachAwakeComponent(const std::function<void(Component&)>& fn);
    GameObject* CopyTree(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation);
    std::shared_ptr<SceneData> ReadScene(std::string_view name, bool logMissing) const;

    std::vector<ObjectSlot> objects;
    std::vector<uint32_t> freeObjects;
    std::vector<ComponentSlot> comps;
    std::vector<uint32_t> freeComps;
    std::vector<GameObject*> roots; // in scene order
    size_t liveObjects = 0;
    uint64_t nextOrder = 1;

    std::vector<Component*> frameLists[3]; // Update, LateUpdate, FixedUpdate; null entries are removed ones
    bool frameListsDirty = false;
    std::vector<SlotId> startQueue;
    std::vector<SlotId> startBatch;
    std::unique_ptr<RemapContext> copyRemapStorage; // reused by every copy
    std::vector<SlotId> destroyObjects;
    std::vector<SlotId> destroyComps;
    std::vector<SlotId> destroyBatch;
    std::vector<SlotId> destroyTree;
    std::vector<DelayedDestroy> delayedDestroys;
    std::vector<DelayedCall> delayedCalls;
    uint64_t nextCallOrder = 1;
    std::vector<SequenceSlot> sequences;
    std::vector<uint32_t> freeSequences;
    std::vector<EngineSystem*> systems;
    Services services; // after the object storage in the destructor's order: objects go first
    float fixedAccumulator = 0;
    platform::Clock clock;
    int building = 0; // > 0 while objects are built from data or copied: no lifecycle calls yet

    std::filesystem::path assetRoot;
    std::string sceneName;
    std::shared_ptr<SceneData> pendingScene;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads;
    std::vector<std::unique_ptr<Template>> templates;
    bool quitRequested = false;
    bool inFrame = false;
};

template <class T> T* Engine::FindObjectOfType() const {
    for (GameObject* r : roots)
        if (auto* c = r->GetComponentInChildren<T>(false)) return c;
    return nullptr;
}

template <class T> void Engine::FindObjectsOfType(std::vector<T*>& out) const {
    for (GameObject* r : roots) r->GetComponentsInChildren<T>(out, false);
}

} // namespace platform
