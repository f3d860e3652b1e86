#include "platform/physics/Physics2D.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/physics/PhysicsSystem.h"

namespace platform {

namespace {

struct Matrix {
    uint32_t masks[Physics2D::kLayerCount];
    uint32_t version = 1;
    Matrix() { Reset(); }
    void Reset() {
        for (uint32_t& m : masks) m = ~0u;
        ++version;
    }
};

Matrix& Layers() {
    static Matrix m;
    return m;
}

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < Physics2D::kLayerCount) return true;
    Log::Error("Physics2D::", what, ": layer ", layer, " is outside 0..", Physics2D::kLayerCount - 1);
    return false;
}

} // namespace

Vec2 Physics2D::gravity{0, 0};

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    Matrix& m = Layers();
    if (ignore) {
        m.masks[a] &= ~(1u << b);
        m.masks[b] &= ~(1u << a);
    } else {
        m.masks[a] |= 1u << b;
        m.masks[b] |= 1u << a;
    }
    ++m.version;
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (!ValidLayer(a, "GetIgnoreLayerCollision") || !ValidLayer(b, "GetIgnoreLayerCollision")) return false;
    return !((Layers().masks[a] >> b) & 1u);
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return layer >= 0 && layer < kLayerCount ? Layers().masks[layer] : 0u;
}

uint32_t Physics2D::SettingsVersion() { return Layers().version; }

void Physics2D::ResetSettings() {
    gravity = {0, 0};
    Layers().Reset();
}

void Physics2D::ApplySettings(const nlohmann::json& j, std::string_view source) {
    if (!j.is_object()) {
        Log::Error(source, ": expected an object; physics settings unchanged");
        return;
    }
    if (auto it = j.find("gravity"); it != j.end()) {
        if (it->is_array() && it->size() == 2 && (*it)[0].is_number() && (*it)[1].is_number())
            gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else
            Log::Error(source, ": \"gravity\" must be [x, y]; kept ", gravity);
    }
    if (auto it = j.find("ignoreLayerCollisions"); it != j.end()) {
        if (!it->is_array()) {
            Log::Error(source, ": \"ignoreLayerCollisions\" must be a list of [a, b] pairs");
            return;
        }
        for (const auto& p : *it) {
            if (p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_number_integer())
                IgnoreLayerCollision(p[0].get<int>(), p[1].get<int>(), true);
            else
                Log::Error(source, ": skipped the layer pair ", p.dump());
        }
    }
}

bool Physics2D::LoadSettings(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Warning("Physics2D: no settings at ", file.string(), "; defaults used");
        return false;
    }
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Physics2D: ", file.string(), " is not valid JSON; defaults used");
        return false;
    }
    ApplySettings(j, file.string());
    return true;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    std::vector<Collider2D*> hits;
    OverlapPointAll(point, hits, layerMask);
    return hits.empty() ? nullptr : hits.front();
}

void Physics2D::OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, int layerMask) {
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
