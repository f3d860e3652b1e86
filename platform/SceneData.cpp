/*
 * Turns scene and template JSON into trees of ObjectDef, and holds the lookups that tie references
 * together once objects exist. ReadSceneFile hands the text to ParseSceneText, which calls
 * ReadObject for each root, and that recurses into children. Bad input does not throw: it is added
 * to the problems list as text and what is usable is kept, so a caller has to look at the
 * problems. LoadContext resolves references by path, and RemapContext turns the ids of originals
 * into those of their copies.
 */
#include "platform/SceneData.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace platform {
namespace {
using nlohmann::json;

// Deepest nesting of arrays and objects below `j`, walked with a stack of its own.
size_t JsonDepth(const json& j) {
    // A stack on the heap keeps deep input from exhausting the call stack. A scalar gives 0, {}
    // gives 1 and {"a": [1]} gives 2.
    std::vector<std::pair<const json*, size_t>> open{{&j, 0}};
    size_t deepest = 0;
    while (!open.empty()) {
        auto [v, depth] = open.back();
        open.pop_back();
        if (!v->is_structured()) continue;
        deepest = std::max(deepest, depth + 1);
        for (const json& e : *v) open.emplace_back(&e, depth + 1);
    }
    return deepest;
}

// Two numbers leave z at 0. out is written only after every element has passed, so a bad array
// keeps the caller's defaults.
bool ReadVec3(const json& j, Vec3& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 3) return false;
    for (const auto& v : j)
        if (!v.is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
    return true;
}

void ReadObject(const json& j, ObjectDef& def, const std::string& path, SceneData& data, size_t depth) {
    auto problem = [&](std::string_view what) { data.problems.push_back(Str(data.file, ": ", path, ": ", what)); };
    if (!j.is_object()) {
        problem("an object must be a JSON object");
        return;
    }
    // Keys come in alphabetical order, so components and children are met before name. They are
    // only type-checked here and read after the loop, when the name needed for problem paths is
    // known. The vector branches are empty because ReadVec3 has already stored the value.
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& k = it.key();
        const json& v = it.value();
        if (k == "name" && v.is_string()) def.name = v.get<std::string>();
        else if (k == "tag" && v.is_string()) def.tag = v.get<std::string>();
        else if (k == "layer" && v.is_number_integer()) def.layer = v.get<int>();
        else if (k == "active" && v.is_boolean()) def.active = v.get<bool>();
        else if (k == "position" && ReadVec3(v, def.position)) {}
        else if (k == "rotation" && ReadVec3(v, def.rotation)) {}
        else if (k == "scale" && ReadVec3(v, def.scale)) {}
        else if (k == "components" && v.is_array()) {}
        else if (k == "children" && v.is_array()) {}
        else if (k == "name" || k == "tag" || k == "layer" || k == "active" || k == "position" || k == "rotation" ||
                 k == "scale" || k == "components" || k == "children")
            problem(Str("\"", k, "\" has the wrong type"));
        else problem(Str("unknown key \"", k, "\""));
    }
    std::string here = path.empty() ? def.name : path + "/" + def.name;
    if (auto it = j.find("components"); it != j.end() && it->is_array()) {
        for (const auto& c : *it) {
            ComponentDef cs;
            // contains has to come before c["type"], as indexing a const json by a missing key is
            // undefined.
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                data.problems.push_back(Str(data.file, ": ", here, ": a component needs a \"type\" string"));
                continue;
            }
            cs.type = c["type"].get<std::string>();
            if (auto e = c.find("enabled"); e != c.end() && e->is_boolean()) cs.enabled = e->get<bool>();
            if (auto f = c.find("fields"); f != c.end()) {
                if (f->is_object() && JsonDepth(*f) > kMaxFieldDepth)
                    data.problems.push_back(Str(data.file, ": ", here, ": ", cs.type, ": \"fields\" nested deeper than ",
                                                kMaxFieldDepth, " levels"));
                else if (f->is_object()) cs.fields = *f;
                else data.problems.push_back(Str(data.file, ": ", here, ": ", cs.type, ": \"fields\" must be an object"));
            }
            // A component with bad fields is still added, with its fields left at their default.
            def.components.push_back(std::move(cs));
        }
    }
    if (auto it = j.find("children"); it != j.end() && it->is_array() && !it->empty()) {
        // Roots are at depth 1. The limit bounds this function's recursion; the object itself
        // stays and only its children are dropped.
        if (depth >= kMaxObjectDepth) {
            data.problems.push_back(Str(data.file, ": ", here, ": children nested deeper than ", kMaxObjectDepth,
                                        " levels"));
            return;
        }
        for (const auto& c : *it) {
            ObjectDef child;
            ReadObject(c, child, here, data, depth + 1);
            def.children.push_back(std::move(child));
        }
    }
}
} // namespace

std::shared_ptr<SceneData> ParseSceneText(const std::string& text, std::string file, std::string name) {
    auto data = std::make_shared<SceneData>();
    data->name = std::move(name);
    data->file = std::move(file);
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        data->problems.push_back(Str(data->file, ": not valid JSON"));
        return data;
    }
    if (!root.is_object()) {
        data->problems.push_back(Str(data->file, ": the top level must be an object"));
        return data;
    }
    if (auto it = root.find("objects"); it != root.end() && it->is_array()) {
        for (const auto& o : *it) {
            ObjectDef def;
            ReadObject(o, def, "", *data, 1);
            data->objects.push_back(std::move(def));
        }
    } else if (auto obj = root.find("object"); obj != root.end()) {
        ObjectDef def;
        ReadObject(*obj, def, "", *data, 1);
        data->objects.push_back(std::move(def));
    } else {
        data->problems.push_back(Str(data->file, ": needs \"objects\" (a scene) or \"object\" (a template)"));
    }
    return data;
}

std::shared_ptr<SceneData> ReadSceneFile(const std::filesystem::path& file, std::string name) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        auto data = std::make_shared<SceneData>();
        data->name = std::move(name);
        data->file = file.string();
        data->problems.push_back(Str(data->file, ": cannot be read"));
        return data;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return ParseSceneText(ss.str(), file.string(), std::move(name));
}

void LoadContext::Problem(std::string_view field, std::string_view what) {
    std::string p = Str(file, ": ", objectPath);
    if (!componentType.empty()) p += Str(": ", componentType);
    // Falls back to the field the context is at, so the text reads like file: Fleet/Ship:
    // Mover.speed: what.
    if (field.empty()) field = this->field;
    if (!field.empty()) p += Str(".", field);
    p += Str(": ", what);
    problems.push_back(std::move(p));
}

// A template path starts below its first root, with an empty path or "." meaning the root itself.
// A scene path starts with a root's name.
GameObject* LoadContext::ResolvePath(std::string_view path) const {
    if (template_) {
        if (roots.empty()) return nullptr;
        GameObject* root = roots.front();
        if (path.empty() || path == ".") return root;
        Transform* t = root->transform().Find(path);
        return t ? &t->gameObject() : nullptr;
    }
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (GameObject* r : roots) {
        if (r->name != first) continue;
        if (slash == std::string_view::npos) return r;
        // Roots may share a name, so when the rest is not found under this one the loop goes on to
        // the next.
        if (Transform* t = r->transform().Find(path.substr(slash + 1))) return &t->gameObject();
    }
    return nullptr;
}

void LoadContext::ResolveFixups() {
    for (auto& f : fixups) {
        GameObject* o = ResolvePath(f.path);
        if (!o) problems.push_back(Str(f.where, ": dangling reference \"", f.path, "\""));
        // Runs with null too, so the holder of a dangling reference is told.
        f.apply(o);
    }
    fixups.clear();
}

// An id without a copy comes back unchanged, so a reference out of the copied objects keeps its
// target.
SlotId RemapContext::MapObject(SlotId original) const {
    GameObject* copy = Find(original);
    return copy ? copy->Id() : original;
}

// Pairs components by position: the one at index 2 of the original maps to index 2 of the copy,
// which relies on the copy holding them in the same order. With no copied owner, or a shorter
// list, the original id is kept.
SlotId RemapContext::MapComponent(SlotId original) const {
    Component* c = ResolveComponent(original);
    if (!c) return original;
    GameObject* copy = Find(c->gameObject().Id());
    if (!copy) return original;
    const auto& src = c->gameObject().Components();
    const auto& dst = copy->Components();
    for (size_t i = 0; i < src.size() && i < dst.size(); ++i)
        if (src[i].get() == c) return dst[i]->Id();
    return original;
}

GameObject* Template::Root() const { return ResolveObject(rootId); }

} // namespace platform
