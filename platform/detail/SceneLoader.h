#pragma once
// Scene and template files: read from the engine's asset source (in the background for LoadSceneAsync),
// built into objects without lifecycle calls, validated aside. Templates are loaded once and kept.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class AssetSource;
class Engine;
class GameObject;
class SceneLoadOperation;
class Template;
class Transform;
struct LoadContext;
struct ObjectDef;
struct SceneData;
} // namespace platform

namespace platform::detail {

class SceneLoader {
public:
    explicit SceneLoader(Engine& engine);
    // Waits for background reads, so none outlives the engine.
    ~SceneLoader();
    SceneLoader(const SceneLoader&) = delete;
    SceneLoader& operator=(const SceneLoader&) = delete;

    void SetSource(std::shared_ptr<const AssetSource> source);
    const AssetSource& Source() const { return *source; }

    bool SceneExists(std::string_view name) const;
    bool TemplateExists(std::string_view name) const;
    void Load(std::string_view name);
    void LoadData(std::shared_ptr<SceneData> data);
    std::shared_ptr<SceneLoadOperation> LoadAsync(std::string_view name);
    // On: a background load reads on the calling thread and is ready at the end of the frame after the
    // one it was asked in (a frame of progress, as a quick read would show), so a replay takes the same
    // frames however busy the machine is.
    void SetSynchronous(bool on) { synchronous = on; }
    // The scene to switch to at the end of this frame (a background load that is ready counts), or null.
    std::shared_ptr<SceneData> TakePending();

    const Template* LoadTemplate(std::string_view name);
    // Objects from data, no lifecycle calls; the engine holds the build scope around it.
    std::vector<GameObject*> Build(const std::vector<ObjectDef>& defs, Transform* parent, LoadContext& ctx,
                                   bool prototype);
    std::vector<std::string> Validate(const std::filesystem::path& file);

private:
    std::shared_ptr<SceneData> ReadScene(std::string_view name) const;
    // The templates a template's fields name, read once (from data already read, in the second form).
    const std::vector<std::string>& RefsOf(const std::string& name);
    const std::vector<std::string>& RefsOf(const std::string& name, const SceneData& data);
    struct Cycle {
        std::string from; // the template whose reference closes it
        std::string path; // "A -> B -> A"
    };
    // Every way back to `root` through the references; with skipRefused, not through those already refused.
    std::vector<Cycle> CyclesThrough(const std::string& root, const std::vector<std::string>& rootRefs,
                                     bool skipRefused);
    bool Refused(const std::string& from, const std::string& to) const;

    Engine& engine;
    std::shared_ptr<const AssetSource> source;
    std::shared_ptr<SceneData> pending;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads;
    bool synchronous = false;
    std::vector<std::shared_ptr<SceneLoadOperation>> readLoads; // read in this frame, synchronously
    std::vector<std::unique_ptr<Template>> templates;
    std::map<std::string, std::vector<std::string>, std::less<>> refsOf;
    // By template: the templates it may not name, with the cycle each would close.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>, std::less<>> refused;
};

} // namespace platform::detail
