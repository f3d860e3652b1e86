/*
 * Searches the object trees for active objects by name, path or tag. All but the rooted path form
 * share FindActive, a pre-order walk driven by a predicate: returning true ends the search at that
 * object, while a predicate that returns false throughout visits every active object and collects
 * as it goes.
 */
#include "platform/detail/Lookups.h"

#include "platform/GameObject.h"

namespace platform::detail {
namespace {
template <class Pred> GameObject* FindActive(GameObject& o, Pred& pred) {
    // An inactive object cuts off its whole subtree, so testing activeSelf at each level is enough
    // on a walk that starts at a root.
    if (!o.activeSelf() || o.IsDestroyed()) return nullptr;
    if (pred(o)) return &o;
    Transform& tf = o.transform();
    for (int i = 0; i < tf.childCount(); ++i)
        if (GameObject* r = FindActive(tf.GetChild(i)->gameObject(), pred)) return r;
    return nullptr;
}
} // namespace

GameObject* Find(const std::vector<GameObject*>& roots, std::string_view nameOrPath) {
    size_t slash = nameOrPath.find('/');
    if (slash == 0) { // "/Root/Child": from a root object
        nameOrPath.remove_prefix(1);
        slash = nameOrPath.find('/');
        // "Root/Child/Leaf" splits into "Root" and "Child/Leaf"; without a slash, substr takes the
        // whole name.
        std::string_view first = nameOrPath.substr(0, slash);
        for (GameObject* r : roots) {
            // Several roots may share a name, so one that lacks the rest of the path does not end
            // the search.
            if (r->name != first || !r->activeSelf() || r->IsDestroyed()) continue;
            if (slash == std::string_view::npos) return r;
            Transform* t = r->transform().Find(nameOrPath.substr(slash + 1));
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    std::string_view first = nameOrPath.substr(0, slash);
    // The rest of the path is tested here too, so an object with the right first name but no such
    // active descendant is passed over.
    auto pred = [&](GameObject& o) {
        if (o.name != first) return false;
        if (slash == std::string_view::npos) return true;
        Transform* t = o.transform().Find(nameOrPath.substr(slash + 1));
        return t && t->gameObject().activeInHierarchy();
    };
    for (GameObject* r : roots) {
        if (GameObject* o = FindActive(*r, pred)) {
            if (slash == std::string_view::npos) return o;
            // The predicate has just resolved this same path, so the result is not null.
            return &o->transform().Find(nameOrPath.substr(slash + 1))->gameObject();
        }
    }
    return nullptr;
}

GameObject* FindWithTag(const std::vector<GameObject*>& roots, std::string_view tag) {
    auto pred = [&](GameObject& o) { return o.CompareTag(tag); };
    for (GameObject* r : roots)
        if (GameObject* o = FindActive(*r, pred)) return o;
    return nullptr;
}

void FindAllWithTag(const std::vector<GameObject*>& roots, std::string_view tag, std::vector<GameObject*>& out) {
    auto pred = [&](GameObject& o) {
        if (o.CompareTag(tag)) out.push_back(&o);
        return false;
    };
    for (GameObject* r : roots) FindActive(*r, pred);
}

void AllActive(const std::vector<GameObject*>& roots, std::vector<GameObject*>& out) {
    auto pred = [&](GameObject& o) {
        out.push_back(&o);
        return false;
    };
    for (GameObject* r : roots) FindActive(*r, pred);
}

} // namespace platform::detail
