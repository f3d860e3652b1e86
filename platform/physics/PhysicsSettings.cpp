/*
 * Keeps gravity and a symmetric matrix of layer masks, changed by direct calls or from JSON. Load
 * parses a file and passes it to Apply, which sends layer pairs through IgnoreLayerCollision, so
 * both routes share one range check. Matrix edits raise the version; gravity changes do not.
 */
#include "platform/physics/PhysicsSettings.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {

namespace {

bool ValidLayer(int layer, const char* what) {
    if (layer >= 0 && layer < Physics2D::kLayerCount) return true;
    Log::Error("Physics2D::", what, ": layer ", layer, " is outside 0..", Physics2D::kLayerCount - 1);
    return false;
}

} // namespace

void PhysicsSettings::ResetLayers() {
    for (uint32_t& m : masks) m = ~0u;
    ++version;
}

void PhysicsSettings::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (!ValidLayer(a, "IgnoreLayerCollision") || !ValidLayer(b, "IgnoreLayerCollision")) return;
    if (ignore) {
        // Both rows change so the matrix stays symmetric: ignoring 3 and 5 clears bit 5 of
        // masks[3] and bit 3 of masks[5].
        masks[a] &= ~(1u << b);
        masks[b] &= ~(1u << a);
    } else {
        masks[a] |= 1u << b;
        masks[b] |= 1u << a;
    }
    ++version;
}

bool PhysicsSettings::GetIgnoreLayerCollision(int a, int b) const {
    if (!ValidLayer(a, "GetIgnoreLayerCollision") || !ValidLayer(b, "GetIgnoreLayerCollision")) return false;
    return !((masks[a] >> b) & 1u);
}

void PhysicsSettings::Reset() {
    gravity = {0, 0};
    ResetLayers();
}

void PhysicsSettings::Apply(const nlohmann::json& j, std::string_view source) {
    if (!j.is_object()) {
        Log::Error(source, ": expected an object; physics settings unchanged");
        return;
    }
    if (auto it = j.find("gravity"); it != j.end()) {
        // Checked as a double before narrowing: 1e39 is a number but beyond the float range, so it
        // is refused.
        const auto fits = [](const nlohmann::json& v) {
            return v.is_number() && std::abs(v.get<double>()) <= std::numeric_limits<float>::max();
        };
        if (it->is_array() && it->size() == 2 && fits((*it)[0]) && fits((*it)[1]))
            gravity = {(*it)[0].get<float>(), (*it)[1].get<float>()};
        else
            Log::Error(source, ": \"gravity\" must be [x, y]; kept ", gravity);
    }
    if (auto it = j.find("ignoreLayerCollisions"); it != j.end()) {
        if (!it->is_array()) {
            Log::Error(source, ": \"ignoreLayerCollisions\" must be a list of [a, b] pairs");
            return;
        }
        // Pairs are only switched off here; those ignored earlier stay ignored unless Reset runs
        // first.
        for (const auto& p : *it) {
            // [1.5, 2] is skipped here, while [3, 40] passes this test and is then refused by
            // ValidLayer.
            if (p.is_array() && p.size() == 2 && p[0].is_number_integer() && p[1].is_number_integer())
                IgnoreLayerCollision(p[0].get<int>(), p[1].get<int>(), true);
            else
                Log::Error(source, ": skipped the layer pair ", p.dump());
        }
    }
}

bool PhysicsSettings::Load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Log::Warning("Physics2D: no settings at ", file.string(), "; defaults used");
        return false;
    }
    // The false turns exceptions off, so malformed text gives a discarded value to test.
    nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (j.is_discarded()) {
        Log::Error("Physics2D: ", file.string(), " is not valid JSON; defaults used");
        return false;
    }
    Apply(j, file.string());
    return true;
}

} // namespace platform
