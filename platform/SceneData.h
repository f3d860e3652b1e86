#pragma once
// Scene and template files as data: the objects they list, their components and designer field
// values, read and checked off the main thread and built into scene objects on it.
//
// File format (JSON): {"objects": [ {"name": "Ship", "tag": "Player", "layer": 0, "active": true,
//   "position": [x, y, z], "rotation": [ex, ey, ez], "scale": [x, y, z],
//   "components": [ {"type": "ZARPlayer", "enabled": true, "fields": {"speed": 5, "target": {"ref": "Base/Score"}}} ],
//   "children": [ ... ] } ]}
// A template file holds one object: {"object": { ... }}.
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Handle.h"
#include "platform/Math.h"

namespace platform {

class GameObject;
class Component;
class Transform;

struct ComponentDef {
    std::string type;
    bool enabled = true;
    nlohmann::json fields = nlohmann::json::object();
};

struct ObjectDef {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    int layer = 0;
    bool active = true;
    Vec3 position;
    Vec3 rotation; // Euler degrees
    Vec3 scale{1, 1, 1};
    std::vector<ComponentDef> components;
    std::vector<ObjectDef> children;
};

struct SceneData {
    std::string name;
    std::string file;
    std::vector<ObjectDef> objects;
    std::vector<std::string> problems; // structural problems found while reading
};

// Deeper nesting than this is refused as a problem: it is never design, and would exhaust the stack
// of whatever walks it next.
inline constexpr size_t kMaxObjectDepth = 64; // objects within objects
inline constexpr size_t kMaxFieldDepth = 32;  // arrays and records within one component's fields

// Reads a scene ({"objects": [...]}) or template ({"object": {...}}) file. Never throws: problems
// are collected with the file and the object's path, and what can be read is kept.
std::shared_ptr<SceneData> ReadSceneFile(const std::filesystem::path& file, std::string name);
std::shared_ptr<SceneData> ParseSceneText(const std::string& text, std::string file, std::string name);

// State of building objects from data: where we are (for messages), the problems found and the
// references to resolve once every object exists.
struct LoadContext {
    std::string file;
    std::string objectPath;
    std::string componentType;
    std::string field; // the field being read, for problems its codec reports
    std::vector<std::string> problems;
    std::vector<GameObject*> roots;
    bool template_ = false;
    bool scanOnly = false;                  // built only to learn what it names: no references resolved
    std::vector<std::string> templateRefs;  // templates named by the fields read
    // Templates the fields must not name, with the cycle each would close.
    std::vector<std::pair<std::string, std::string>> refusedTemplates;
    struct Fixup {
        std::string path;
        std::string where;
        std::function<void(GameObject*)> apply;
    };
    std::vector<Fixup> fixups;

    void Problem(std::string_view field, std::string_view what);
    // Resolves "Root/Child" (scene) or "Child" / "." (template, relative to its root).
    GameObject* ResolvePath(std::string_view path) const;
    void ResolveFixups();
};

// Maps a copied hierarchy's originals to their copies, for reference fields.
struct RemapContext {
    // Original and copy, in copy order; a template is a handful of objects, so a list beats a map.
    std::vector<std::pair<SlotId, GameObject*>> objects;
    GameObject* Find(SlotId original) const {
        for (const auto& [id, copy] : objects)
            if (id == original) return copy;
        return nullptr;
    }
    SlotId MapObject(SlotId original) const;
    SlotId MapComponent(SlotId original) const;
};

// A stored object hierarchy that Instantiate copies into the scene. Its objects take no part in
// the frame and are not found by look-ups; they live as long as the engine.
class Template {
public:
    std::string name;
    GameObject* Root() const;
    SlotId rootId;
};

// A scene being read in the background; Progress() runs from 0 to 1, IsDone() once it is the current scene.
class SceneLoadOperation {
public:
    std::string name;
    float Progress() const { return progress.load(); }
    bool IsDone() const { return done.load(); }
    bool Failed() const { return failed.load(); }

    std::atomic<float> progress{0};
    std::atomic<bool> done{false};
    std::atomic<bool> failed{false};
    std::atomic<bool> ready{false}; // read and parsed; waits for the main thread
    std::shared_ptr<SceneData> data;
};

} // namespace platform
