/*
 * Forwards static physics calls to the current engine's physics system and keeps no state of its
 * own. Setters go through Writable, which obtains a system by Install, while getters and queries
 * use Current and accept that it may be null. In that case getters answer from freshly built
 * default settings and queries find nothing.
 */
#include "platform/physics/Physics2D.h"

#include "platform/physics/PhysicsSystem.h"

namespace platform {

namespace {

// Writes go to the current engine's system; reads without one see the defaults.
PhysicsSettings& Writable() { return PhysicsSystem::Install(Engine::Current()).Settings(); }

// The fallback settings are a temporary that dies on return, so read must hand back a value, not a
// pointer into them. Both returns must also deduce the same type.
template <class F> auto Read(F&& read) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) return read(s->Settings());
    return read(PhysicsSettings{});
}

} // namespace

Vec2 Physics2D::gravity() {
    return Read([](const PhysicsSettings& s) { return s.gravity; });
}

void Physics2D::SetGravity(Vec2 g) { Writable().gravity = g; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Writable().IgnoreLayerCollision(a, b, ignore); }

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    return Read([&](const PhysicsSettings& s) { return s.GetIgnoreLayerCollision(a, b); });
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return Read([&](const PhysicsSettings& s) { return s.LayerCollisionMask(layer); });
}

void Physics2D::ResetSettings() {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->Settings().Reset();
}

void Physics2D::ApplySettings(const nlohmann::json& settings, std::string_view source) {
    Writable().Apply(settings, source);
}

bool Physics2D::LoadSettings(const std::filesystem::path& file) { return Writable().Load(file); }

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    std::vector<Collider2D*> hits;
    // The front-most result relies on the query listing the lowest z first, as only the first
    // entry is used.
    OverlapPointAll(point, hits, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

void Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, int layerMask) {
    // The cast turns kAllLayers, -1, into 0xffffffff, so all 32 layer bits are set. With no
    // system, out keeps whatever the caller left in it.
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->OverlapPoint(point, uint32_t(layerMask), out);
}

Collider2D* Physics2D::OverlapCircle(Vec2 center, float radius, int layerMask) {
    std::vector<Collider2D*> hits;
    OverlapCircleAll(center, radius, hits, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

void Physics2D::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out, int layerMask) {
    if (PhysicsSystem* s = PhysicsSystem::Current()) s->OverlapCircle(center, radius, uint32_t(layerMask), out);
}

RaycastHit2D Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, int layerMask) {
    PhysicsSystem* s = PhysicsSystem::Current();
    return s ? s->Raycast(origin, direction, distance, uint32_t(layerMask)) : RaycastHit2D{};
}

} // namespace platform
