/*
 * Turns scene and template names into parsed data, and data into objects. Load, LoadData and
 * LoadAsync only line up a scene, which reaches its user through `pending` when TakePending is
 * called. LoadTemplate first looks for references that lead back to the template, records them in
 * `refused`, then builds through the engine. RefsOf learns a template's references by a trial
 * build and caches them until SetSource. Validate builds a file's objects just to collect problems
 * and frees them again.
 */
#include "platform/detail/SceneLoader.h"

#include <algorithm>
#include <thread>

#include "platform/AssetSource.h"
#include "platform/ComponentRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Str.h"

namespace platform::detail {
namespace {
// A scene name is one plain file name: "cave" passes, while an empty name, "maps/cave" or anything
// with ".." is turned down.
bool ValidName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}
std::string ScenePath(std::string_view name) { return Str("scenes/", name, ".json"); }
std::string TemplatePath(std::string_view name) { return Str("templates/", name, ".json"); }

std::shared_ptr<SceneData> ReadData(const AssetSource& source, const std::string& path, std::string name) {
    std::string file = source.Describe(path);
    std::optional<std::string> text = source.Read(path);
    if (!text) {
        auto data = std::make_shared<SceneData>();
        data->name = std::move(name);
        data->file = file;
        data->problems.push_back(Str(file, ": cannot be read"));
        return data;
    }
    return ParseSceneText(*text, std::move(file), std::move(name));
}
} // namespace

SceneLoader::SceneLoader(Engine& engine) : engine(engine), source(std::make_shared<DiskAssetSource>("")) {}

SceneLoader::~SceneLoader() {
    // The read threads are detached and cannot be joined, so the flags of each load are polled
    // instead. Loads in readLoads need no wait: their read ended before LoadAsync returned.
    for (auto& load : asyncLoads)
        while (!load->ready.load() && !load->failed.load()) std::this_thread::yield();
}

void SceneLoader::SetSource(std::shared_ptr<const AssetSource> s) {
    // Ignoring null keeps `source` set from the constructor on; the other methods use it
    // unchecked.
    if (!s) return;
    source = std::move(s);
    // These came from the old source's files. Templates already built stay, and LoadTemplate goes
    // on returning them.
    refsOf.clear();
}

bool SceneLoader::SceneExists(std::string_view name) const { return ValidName(name) && source->Exists(ScenePath(name)); }

bool SceneLoader::TemplateExists(std::string_view name) const {
    return !name.empty() && name.find("..") == std::string_view::npos && source->Exists(TemplatePath(name));
}

std::shared_ptr<SceneData> SceneLoader::ReadScene(std::string_view name) const {
    return ReadData(*source, ScenePath(name), std::string(name));
}

void SceneLoader::Load(std::string_view name) {
    if (!SceneExists(name)) {
        Log::Error("LoadScene: no scene named \"", name, "\"; the current scene stays");
        return;
    }
    pending = ReadScene(name);
}

void SceneLoader::LoadData(std::shared_ptr<SceneData> data) {
    if (data) pending = std::move(data);
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->name = std::string(name);
    if (!SceneExists(name)) {
        Log::Error("LoadSceneAsync: no scene named \"", name, "\"; the current scene stays");
        op->failed = true;
        op->done = true;
        return op;
    }
    // The read is over here, but readLoads holds the operation back for one more TakePending.
    // Asked for in frame 5, it moves to asyncLoads at the end of 5 and becomes pending at the end
    // of 6.
    if (synchronous) {
        op->data = ReadData(*source, ScenePath(name), op->name);
        op->progress = 0.9f;
        readLoads.push_back(op);
        return op;
    }
    asyncLoads.push_back(op);
    // The thread holds the source, so replacing the engine's source mid-read is harmless.
    std::thread([op, src = source, path = ScenePath(name)] {
        op->progress = 0.1f;
        op->data = ReadData(*src, path, op->name);
        op->progress = 0.9f;
        // Set last, because TakePending picks up `data` as soon as it sees this flag.
        op->ready = true;
    }).detach();
    return op;
}

std::shared_ptr<SceneData> SceneLoader::TakePending() {
    // Erasing moves the next load into place i, so the index advances only past loads still being
    // read. When several are ready, the last in the list wins, also over a scene set by Load.
    for (size_t i = 0; i < asyncLoads.size();) {
        auto& op = asyncLoads[i];
        if (op->ready.load()) {
            pending = op->data;
            op->progress = 1.0f;
            op->done = true; // the switch happens right after, before anyone reads the flag
            asyncLoads.erase(asyncLoads.begin() + static_cast<long>(i));
        } else {
            ++i;
        }
    }
    // Read this frame on the main thread: taken at the next frame's end.
    for (auto& op : readLoads) {
        op->ready = true;
        asyncLoads.push_back(std::move(op));
    }
    readLoads.clear();
    return std::move(pending);
}

const Template* SceneLoader::LoadTemplate(std::string_view name) {
    for (const auto& t : templates)
        if (t->name == name) return t.get();
    if (!TemplateExists(name)) {
        Log::Error("LoadTemplate: no template named \"", name, "\"");
        return nullptr;
    }
    // A template that leads back to itself would copy itself without end: the reference that closes
    // the loop is refused where it is read, now for this template, or when the one holding it loads.
    const std::string self(name);
    auto data = ReadData(*source, TemplatePath(name), self);
    // If A names B and B names A, loading A first finds the loop closed in B and files A under
    // refused["B"]. A still gets its B, but B may not name A when it is built. Loading B later
    // skips that refused reference, so A's reference to B is not refused as well.
    for (Cycle& c : CyclesThrough(self, RefsOf(self, *data), true)) refused[c.from].emplace_back(self, std::move(c.path));
    for (const auto& p : data->problems) Log::Error(p);
    if (data->objects.empty()) return nullptr;
    LoadContext ctx;
    ctx.file = data->file;
    ctx.template_ = true;
    if (auto it = refused.find(name); it != refused.end()) ctx.refusedTemplates = it->second;
    // Only the first object makes up the template; further ones in the file are not built.
    std::vector<GameObject*> built = engine.BuildObjects({data->objects.front()}, nullptr, ctx, true);
    for (const auto& p : ctx.problems) Log::Error(p);
    auto t = std::make_unique<Template>();
    t->name = std::string(name);
    t->rootId = built.empty() ? SlotId{} : built.front()->Id();
    templates.push_back(std::move(t));
    return templates.back().get();
}

// Works depth first: each object is created, its components are added and filled, then its
// children are built under its transform by a nested call. A bad component or field is noted in
// ctx and skipped while the rest is still built. The result lists this level's objects, not their
// children.
std::vector<GameObject*> SceneLoader::Build(const std::vector<ObjectDef>& defs, Transform* parent, LoadContext& ctx,
                                            bool prototype) {
    std::vector<GameObject*> built;
    std::string basePath = ctx.objectPath;
    for (const ObjectDef& def : defs) {
        GameObject* obj = engine.CreateFromDef(def, parent, prototype);
        ctx.objectPath = basePath.empty() ? def.name : basePath + "/" + def.name;
        if (!parent) ctx.roots.push_back(obj);
        for (const ComponentDef& cd : def.components) {
            ctx.componentType.clear();
            const ComponentType* type = ComponentRegistry::Find(cd.type);
            if (!type || !type->create) {
                ctx.Problem("", Str("unknown component type \"", cd.type, "\""));
                continue;
            }
            ctx.componentType = cd.type;
            Component* c = type->create();
            engine.AddBuiltComponent(*obj, c, cd.enabled);
            for (auto it = cd.fields.begin(); it != cd.fields.end(); ++it) {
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
            Build(def.children, &obj->transform(), ctx, prototype);
            ctx.objectPath = saved;
        }
    }
    ctx.objectPath = basePath;
    // Nested calls have a parent, so fixups wait until the outermost list is complete and all its
    // objects exist. A scan throws its objects away, so it drops the fixups instead.
    if (!parent) {
        if (ctx.scanOnly) ctx.fixups.clear();
        else ctx.ResolveFixups();
    }
    return built;
}

const std::vector<std::string>& SceneLoader::RefsOf(const std::string& name) {
    if (auto it = refsOf.find(name); it != refsOf.end()) return it->second;
    // A name without a file is cached as having no references, so it is not looked for again until
    // SetSource.
    if (!TemplateExists(name)) return refsOf.emplace(name, std::vector<std::string>{}).first->second;
    return RefsOf(name, *ReadData(*source, TemplatePath(name), name));
}

const std::vector<std::string>& SceneLoader::RefsOf(const std::string& name, const SceneData& data) {
    if (auto it = refsOf.find(name); it != refsOf.end()) return it->second;
    std::vector<std::string> refs;
    if (!data.objects.empty()) {
        LoadContext ctx;
        ctx.file = data.file;
        ctx.template_ = true;
        // The build serves to fill templateRefs; the objects are a by-product. It takes the first
        // object alone, as LoadTemplate does.
        ctx.scanOnly = true;
        // Built as prototypes: never woken, so freeing them calls nothing.
        for (GameObject* o : engine.BuildObjects({data.objects.front()}, nullptr, ctx, true)) engine.FreeObject(*o);
        refs = std::move(ctx.templateRefs);
    }
    return refsOf.emplace(name, std::move(refs)).first->second;
}

bool SceneLoader::Refused(const std::string& from, const std::string& to) const {
    auto it = refused.find(from);
    if (it == refused.end()) return false;
    for (const auto& [name, cycle] : it->second)
        if (name == to) return true;
    return false;
}

std::vector<SceneLoader::Cycle> SceneLoader::CyclesThrough(const std::string& root,
                                                           const std::vector<std::string>& rootRefs,
                                                           bool skipRefused) {
    std::vector<Cycle> found;
    // Depth first with a stack of its own: a chain of templates can be as long as the data makes it.
    struct Step {
        std::string name;
        std::vector<std::string> refs;
        size_t next = 0;
    };
    std::vector<Step> path{{root, rootRefs, 0}};
    std::vector<std::string> seen{root};
    while (!path.empty()) {
        Step& step = path.back();
        if (step.next == step.refs.size()) {
            path.pop_back();
            continue;
        }
        const std::string to = step.refs[step.next++];
        if (skipRefused && Refused(step.name, to)) continue;
        // Tested before `seen`, which holds root from the start, or no cycle would be found. With
        // root A, A naming B and B naming A, the path here is A, B, and the result is from "B"
        // with "A -> B -> A".
        if (to == root) {
            std::string text;
            for (const Step& s : path) text += s.name + " -> ";
            found.push_back({step.name, text + root});
            continue;
        }
        // Entering a template once ends loops that do not pass through root, such as B -> C -> B
        // below A.
        if (std::find(seen.begin(), seen.end(), to) != seen.end()) continue;
        seen.push_back(to);
        std::vector<std::string> next = RefsOf(to); // a copy: `step` dies with the push below
        path.push_back({to, std::move(next), 0});
    }
    return found;
}

std::vector<std::string> SceneLoader::Validate(const std::filesystem::path& file) {
    auto data = ReadSceneFile(file, file.stem().string());
    std::vector<std::string> problems = data->problems;
    LoadContext ctx;
    ctx.file = data->file;
    ctx.template_ = file.parent_path().filename() == "templates";
    std::vector<GameObject*> built = engine.BuildObjects(data->objects, nullptr, ctx, true);
    problems.insert(problems.end(), ctx.problems.begin(), ctx.problems.end());
    // skipRefused is false, so a cycle that an earlier LoadTemplate has already refused is still
    // reported.
    if (ctx.template_)
        for (const Cycle& c : CyclesThrough(data->name, ctx.templateRefs, false))
            problems.push_back(Str(data->file, ": the template copies itself (", c.path, ")"));
    // Built as prototypes: never woken, so freeing them calls nothing.
    for (GameObject* o : built) engine.FreeObject(*o);
    return problems;
}

} // namespace platform::detail
