#pragma once
// The engine's world: every live scene object and component and the frame loop. It composes its
// parts (platform/detail/): the object store, the lifecycle queues, the scheduler of delayed calls
// and sequences, the messenger and the scene loader. One Engine is current at a time (the
// application's, or a test's); game code reaches it through Engine::Current().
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

class AssetSource;
class Template;
struct ObjectDef;
struct RemapContext;
struct SceneData;
class SceneLoadOperation;
struct LoadContext;
namespace detail {
class SceneLoader;
}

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
    // A template by name from templates/ (loaded once, kept with the engine); null and a log line if absent.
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

    // Lays by the storage of `copies` object copies (lists, names, room among the roots and in the
    // destroy queues), so that a copy made after warm-up finds it even when more objects live at once
    // than were freed before. Tops up; never shrinks.
    void ReserveCopies(size_t copies);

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

    // --- scenes and templates, read from the asset source (a folder on disk unless set otherwise) ---
    void SetAssetRoot(std::filesystem::path root);
    // Scene and template files from elsewhere (files held in memory, in tests and tools).
    void SetAssetSource(std::shared_ptr<const AssetSource> source);
    // The folder of the asset source; empty when it has none.
    const std::filesystem::path& AssetRoot() const;
    // Takes effect at the end of the frame; an unknown name is logged and the current scene stays.
    void LoadScene(std::string_view name);
    // Reads and parses off the main thread; the scene switches at the end of the frame it is ready in.
    std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);
    // Background loads done on the main thread, ready at the end of the frame they are asked in
    // (replays and recordings: the same frames on any machine).
    void SetSynchronousLoads(bool on);
    // Builds a scene from data right now (tests and tools); replaces the current scene at the end of the frame.
    void LoadSceneData(std::shared_ptr<SceneData> data);
    const std::string& CurrentSceneName() const { return sceneName; }
    bool SceneExists(std::string_view name) const;
    bool TemplateExists(std::string_view name) const;
    // Builds a scene or template file aside (no lifecycle calls) and returns every problem found in it.
    std::vector<std::string> ValidateFile(const std::filesystem::path& file);
    // Builds objects from data without their lifecycle calls; the caller runs ActivateNew afterwards.
    std::vector<GameObject*> BuildObjects(const std::vector<ObjectDef>& defs, Transform* parent, LoadContext& ctx,
                                          bool prototype);
    void ActivateNew(const std::vector<GameObject*>& roots);

    // --- application events ---
    void ApplicationPause(bool paused);
    void ApplicationFocus(bool focused);
    void ApplicationQuit();
    void RequestQuit() { quitRequested = true; }
    bool QuitRequested() const { return quitRequested; }
    // Called when the game goes to the background or quits, and at each scene change (the preferences' save).
    std::function<void()> onPersist;

    // --- handles and sequences by id ---
    GameObject* ResolveObject(SlotId id) const;
    Component* ResolveComponent(SlotId id) const;
    SequenceId StartSequence(SlotId owner, Sequence&& seq);
    void StopSequence(SequenceId id);
    bool IsSequenceRunning(SequenceId id) const;
    size_t LiveObjectCount() const;

private:
    // Objects and components reach the engine through these.
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend class detail::SceneLoader;
    struct Parts;

    void HierarchyChanged(GameObject& obj, bool wasActive);
    void SetObjectTag(GameObject& obj, std::string_view tag);
    void SetObjectActive(GameObject& obj, bool on);
    void SetComponentEnabled(Component& c, bool on);
    void SendMessageTo(GameObject& obj, std::string_view name, const MessageArg& arg, SendOptions options,
                       bool withChildren);
    void Invoke(Component& c, std::string_view method, float delay);
    void CancelInvoke(const Component& c, std::string_view method); // empty: all of them
    bool IsInvoking(const Component& c, std::string_view method) const;
    SequenceId StartSequence(Component& c, Sequence&& seq);
    void StopSequencesOf(const Component& c);

    // For the scene loader: an object with a definition's name, tag, layer, flag and pose, and a
    // component with its enabled flag, both without lifecycle calls.
    GameObject* CreateFromDef(const ObjectDef& def, Transform* parent, bool prototype);
    void AddBuiltComponent(GameObject& obj, Component* c, bool enabled);

    void RunAwake(Component& c);
    void RunEnable(Component& c);
    void RunDisable(Component& c, bool objectDeactivated);
    void ActivateTree(GameObject& obj);
    void DeactivateTree(GameObject& obj);
    void RunStarts();
    void RunFixedSteps();
    void ProcessDestroyQueue();
    void DestroyNow(GameObject& obj);
    void MarkDestroyed(GameObject& obj);
    void DestroyComponentNow(Component& c);
    void FreeObject(GameObject& obj);
    void SwitchScene();
    GameObject* CloneTree(const GameObject& src, Transform* parent, RemapContext& remap);
    GameObject* CopyTree(const GameObject& original, Transform* parent, const Vec3* position, const Quat* rotation);
    void ForEachAwakeComponent(const std::function<void(Component&)>& fn);
    const std::vector<GameObject*>& Roots() const;

    std::unique_ptr<Parts> parts;
    std::vector<EngineSystem*> systems;
    Services services; // destroyed after the objects: a collider leaves its world in its destructor
    platform::Clock clock;
    float fixedAccumulator = 0;
    uint64_t nextOrder = 1;
    uint64_t nextSibling = 1;
    int building = 0; // > 0 while objects are built from data or copied: no lifecycle calls yet
    std::string sceneName;
    bool quitRequested = false;
    bool inFrame = false;
};

template <class T> T* Engine::FindObjectOfType() const {
    for (GameObject* r : Roots())
        if (auto* c = r->GetComponentInChildren<T>(false)) return c;
    return nullptr;
}

template <class T> void Engine::FindObjectsOfType(std::vector<T*>& out) const {
    for (GameObject* r : Roots()) r->GetComponentsInChildren<T>(out, false);
}

} // namespace platform
