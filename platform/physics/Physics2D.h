#pragma once
// The 2D physics settings (gravity, layer collision matrix) and the world queries, as reads and
// writes of the current Engine's physics system: the settings are its state (PhysicsSettings).
// Queries run against the colliders at their transforms' current pose, triggers included. Layers
// are 0..31; a layer mask has bit n set for layer n.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/Math.h"

namespace platform {

class Collider2D;
class Rigidbody2D;

constexpr int kAllLayers = -1;

struct RaycastHit2D {
    Collider2D* collider = nullptr;
    Rigidbody2D* rigidbody = nullptr;
    Vec2 point;
    Vec2 normal;
    float distance = 0;
    float fraction = 0; // of the cast's length
    explicit operator bool() const { return collider != nullptr; }
};

class Physics2D {
public:
    static constexpr int kLayerCount = 32;

    // World units/s²; this game has none.
    static Vec2 gravity();
    static void SetGravity(Vec2 gravity);

    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Mask of the layers that layer collides with.
    static uint32_t GetLayerCollisionMask(int layer);
    // Back to the defaults: no gravity, every layer collides with every layer.
    static void ResetSettings();
    // {"gravity": [x, y], "ignoreLayerCollisions": [[a, b], ...]}; bad entries are logged and skipped.
    static void ApplySettings(const nlohmann::json& settings, std::string_view source = "physics settings");
    // Reads the file above; false (and a log line) when it is missing or unreadable.
    static bool LoadSettings(const std::filesystem::path& file);

    // The collider under the point with the lowest z (the front-most for a camera looking along +z).
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = kAllLayers);
    static void OverlapPointAll(Vec2 point, std::vector<Collider2D*>& out, int layerMask = kAllLayers);
    static Collider2D* OverlapCircle(Vec2 center, float radius, int layerMask = kAllLayers);
    static void OverlapCircleAll(Vec2 center, float radius, std::vector<Collider2D*>& out,
                                 int layerMask = kAllLayers);
    // The nearest collider the ray enters; colliders it starts inside are not hit.
    static RaycastHit2D Raycast(Vec2 origin, Vec2 direction,
                                float distance = std::numeric_limits<float>::infinity(),
                                int layerMask = kAllLayers);
};

} // namespace platform
