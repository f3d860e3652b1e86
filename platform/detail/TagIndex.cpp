#include "platform/detail/TagIndex.h"

#include <algorithm>

#include "platform/GameObject.h"

namespace platform::detail {
namespace {

// Active, alive and in the scene (not a template's): what a walk from the roots would reach.
bool Reachable(const GameObject& o) {
    for (const Transform* t = &o.transform();; t = t->parent()) {
        const GameObject& g = t->gameObject();
        if (!g.activeSelf() || g.IsDestroyed()) return false;
        if (!t->parent()) return !g.isPrototype();
    }
}

// Depth-first scene order: roots and siblings each in the order they joined their list.
bool Before(const GameObject* a, const GameObject* b) {
    constexpr int kDeep = 80; // the loader keeps trees to 64 levels
    const GameObject* pa[kDeep];
    const GameObject* pb[kDeep];
    int na = 0, nb = 0;
    for (const Transform* t = &a->transform(); t && na < kDeep; t = t->parent()) pa[na++] = &t->gameObject();
    for (const Transform* t = &b->transform(); t && nb < kDeep; t = t->parent()) pb[nb++] = &t->gameObject();
    while (na > 0 && nb > 0) {
        const GameObject* x = pa[--na];
        const GameObject* y = pb[--nb];
        if (x != y) return x->siblingOrder() < y->siblingOrder();
    }
    return na == 0 && nb > 0; // an ancestor comes before its descendants
}

} // namespace

TagIndex::Members* TagIndex::Find(std::string_view tag) {
    for (Members& m : tags)
        if (m.tag == tag) return &m;
    return nullptr;
}

void TagIndex::Add(GameObject& obj) {
    if (!Indexed(obj.tag())) return;
    Members* m = Find(obj.tag());
    if (!m) {
        tags.push_back({obj.tag(), {}});
        m = &tags.back();
    }
    m->objects.push_back(&obj);
}

void TagIndex::Remove(GameObject& obj) {
    if (!Indexed(obj.tag())) return;
    if (Members* m = Find(obj.tag())) {
        auto it = std::find(m->objects.begin(), m->objects.end(), &obj);
        if (it != m->objects.end()) m->objects.erase(it);
    }
}

GameObject* TagIndex::First(std::string_view tag) {
    Members* m = Find(tag);
    if (!m) return nullptr;
    GameObject* best = nullptr;
    for (GameObject* o : m->objects)
        if ((!best || Before(o, best)) && Reachable(*o)) best = o;
    return best;
}

void TagIndex::All(std::string_view tag, std::vector<GameObject*>& out) {
    Members* m = Find(tag);
    if (!m) return;
    // Objects join in creation order, which mostly is scene order: sort only when it is not.
    if (!std::is_sorted(m->objects.begin(), m->objects.end(), Before))
        std::sort(m->objects.begin(), m->objects.end(), Before);
    for (GameObject* o : m->objects)
        if (Reachable(*o)) out.push_back(o);
}

} // namespace platform::detail
