/*
 * Turns the JSON text of a clip into tracks of sorted keys and writes those tracks onto a game
 * object. In Parse, ParseProperty settles what a track drives and with which component mask,
 * ParseValue reads each key to match, and the keys are sorted before the track is kept. At play
 * time Apply finds each track's target, asks Evaluate for the values at the clip time and writes
 * the masked components. Apply takes the time as given, so callers run it through WrapTime first
 * when it may lie outside the clip.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/render/UIImage.h"

namespace platform {

float AnimationClip::WrapTime(WrapMode mode, float t, float length) {
    // A zero length would make fmod return NaN, and a negative one would give std::clamp crossed
    // bounds. The negated test catches a NaN length too.
    if (!(length > 0) || std::isnan(t)) return 0;
    switch (mode) {
    case WrapMode::Loop: {
        // fmod keeps the sign of t, so negative times are shifted up: with length 1, -0.25 becomes
        // 0.75. A time equal to the length gives 0, the start of the clip and not its last pose.
        float m = std::fmod(t, length);
        return m < 0 ? m + length : m;
    }
    case WrapMode::PingPong: {
        // One round there and back takes twice the length. With length 1, a time of 1.25 is on the
        // way back and gives 0.75.
        float m = std::fmod(t, 2 * length);
        if (m < 0) m += 2 * length;
        return m <= length ? m : 2 * length - m;
    }
    // These modes share the clamp; what sets ClampForever apart is that Animation::LateUpdate does
    // not stop it at the end.
    case WrapMode::Default:
    case WrapMode::Once:
    case WrapMode::ClampForever: break;
    }
    return std::clamp(t, 0.0f, length);
}

const Keyframe* AnimationTrack::Evaluate(float t, float out[4]) const {
    if (keys.empty()) return nullptr;
    // Finds the first key later than t, which needs sorted keys. A key exactly at t is therefore
    // already in effect, and of several keys at one time the last one counts.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    const Keyframe* k;
    if (next == keys.begin()) k = &keys.front();
    else if (next == keys.end() || Steps()) k = &*(next - 1);
    else {
        const Keyframe& a = *(next - 1);
        const Keyframe& b = *next;
        float span = b.time - a.time;
        // With value 1 at time 0 and value 0 at time 2, t = 0.5 gives f = 0.25 and a result of
        // 0.75.
        float f = span > 0 ? (t - a.time) / span : 1;
        for (int i = 0; i < 4; ++i) out[i] = Lerp(a.value[i], b.value[i], f);
        return &a;
    }
    for (int i = 0; i < 4; ++i) out[i] = k->value[i];
    return k;
}

namespace {

// Copies the components whose bit is set and leaves the others as they were: mask 2 writes y
// alone. Both arrays need at least n floats.
void Masked(float* dst, const float src[4], uint8_t mask, int n) {
    for (int i = 0; i < n; ++i)
        if (mask & (1u << i)) dst[i] = src[i];
}

void ApplyColor(Color& c, const float v[4], uint8_t mask) {
    float f[4] = {c.r, c.g, c.b, c.a};
    Masked(f, v, mask, 4);
    c = {f[0], f[1], f[2], f[3]};
}

} // namespace

void AnimationClip::Apply(GameObject& root, float t, std::vector<bool>* warned) const {
    // Sized here so that a caller can pass an empty list; flags already set are kept.
    if (warned && warned->size() < tracks.size()) warned->resize(tracks.size(), false);
    for (size_t i = 0; i < tracks.size(); ++i) {
        const AnimationTrack& tr = tracks[i];
        GameObject* target = &root;
        if (!tr.path.empty()) {
            Transform* child = root.transform().Find(tr.path);
            if (!child) {
                if (warned && !(*warned)[i]) {
                    (*warned)[i] = true;
                    Log::Warning("AnimationClip ", name, ": \"", root.name, "\" has no child \"", tr.path, "\"");
                }
                continue;
            }
            target = &child->gameObject();
        }
        float v[4] = {0, 0, 0, 0};
        const Keyframe* key = tr.Evaluate(t, v);
        if (!key) continue;
        Transform& tf = target->transform();
        switch (tr.property) {
        case TrackProperty::Position: {
            // Starts from the current position so that axes outside the mask keep their values.
            // Masked writes through the address of x, so Vec3 has to keep x, y and z as adjacent
            // floats.
            Vec3 p = tf.localPosition();
            Masked(&p.x, v, tr.mask, 3);
            tf.SetLocalPosition(p);
            break;
        }
        case TrackProperty::Scale: {
            Vec3 s = tf.localScale();
            Masked(&s.x, v, tr.mask, 3);
            tf.SetLocalScale(s);
            break;
        }
        case TrackProperty::Rotation: {
            // The angle is interpolated as a plain number: keys of 350 and 10 degrees turn back
            // through 180, not across 0. To cross 0, key 350 and 370.
            Vec3 e = tf.localEulerAngles();
            tf.SetLocalEulerAngles({e.x, e.y, v[0]});
            break;
        }
        case TrackProperty::Color:
            // Each of the three component kinds found on the target gets the colour; a target with
            // none of them is passed over without a log line.
            if (auto* s = target->GetComponent<SpriteRenderer>()) ApplyColor(s->color, v, tr.mask);
            if (auto* s = target->GetComponent<TextRenderer>()) ApplyColor(s->color, v, tr.mask);
            if (auto* s = target->GetComponent<UIImage>()) ApplyColor(s->color, v, tr.mask);
            break;
        // Parse stores 1 or 0 and active tracks step, so the threshold just turns the float back
        // into a bool.
        case TrackProperty::Active: target->SetActive(v[0] >= 0.5f); break;
        case TrackProperty::Sprite:
            // Compared by name first, so a key that stays in effect over many frames does not
            // replace the reference each time.
            if (auto* s = target->GetComponent<SpriteRenderer>(); s && s->sprite.Name() != key->sprite)
                s->sprite = SpriteRef(key->sprite);
            if (auto* s = target->GetComponent<UIImage>(); s && s->sprite.Name() != key->sprite)
                s->sprite = SpriteRef(key->sprite);
            break;
        }
    }
}

namespace {

using Json = nlohmann::json;

// Splits a property name into its kind, a component mask and the number of values a key must hold.
// "position" gives mask 7 and count 3; "position.y" finds y at index 1 and gives mask 2 and count
// 1. The outputs are set only on success.
bool ParseProperty(const std::string& p, TrackProperty& prop, uint8_t& mask, int& count) {
    auto base = [&](std::string_view b, TrackProperty t, uint8_t all, int n, std::string_view axes) {
        if (p == b) {
            prop = t;
            mask = all;
            count = n;
            return true;
        }
        // Accepts one letter after the dot and nothing longer. A letter outside the axes, as in
        // "scale.w", matches no later case either and ends in false.
        if (p.size() == b.size() + 2 && p.starts_with(b) && p[b.size()] == '.') {
            auto at = axes.find(p.back());
            if (at == std::string_view::npos) return false;
            prop = t;
            mask = static_cast<uint8_t>(1u << at);
            count = 1;
            return true;
        }
        return false;
    };
    if (base("position", TrackProperty::Position, 7, 3, "xyz") || base("scale", TrackProperty::Scale, 7, 3, "xyz") ||
        base("color", TrackProperty::Color, 15, 4, "rgba"))
        return true;
    if (p == "rotation" || p == "rotation.z") {
        prop = TrackProperty::Rotation;
        mask = 1;
        count = 1;
        return true;
    }
    if (p == "alpha") {
        prop = TrackProperty::Color;
        // Bit 3 is the fourth component, so this equals "color.a".
        mask = 8;
        count = 1;
        return true;
    }
    if (p == "active" || p == "sprite") {
        prop = p == "active" ? TrackProperty::Active : TrackProperty::Sprite;
        mask = 1;
        count = 1;
        return true;
    }
    return false;
}

// The value of one key into k; false when it does not fit the track.
bool ParseValue(const Json& v, const AnimationTrack& tr, int count, Keyframe& k) {
    if (tr.property == TrackProperty::Sprite) {
        if (!v.is_string()) return false;
        k.sprite = v.get<std::string>();
        return true;
    }
    if (tr.property == TrackProperty::Active) {
        if (!v.is_boolean()) return false;
        k.value[0] = v.get<bool>() ? 1.0f : 0.0f;
        return true;
    }
    // A single number goes in the slot of the lowest mask bit, where Masked will look for it:
    // "position.y" has mask 2, so its value lands in slot 1.
    int first = 0;
    while (first < 4 && !(tr.mask & (1u << first))) ++first;
    if (count == 1) {
        if (!v.is_number()) return false;
        k.value[first] = v.get<float>();
        return true;
    }
    // A whole colour goes through the colour field's own loader, so keys take the same forms as
    // colour fields. Single channels were handled above as plain numbers.
    if (tr.property == TrackProperty::Color) {
        Color c;
        LoadContext ctx;
        if (!FieldCodec<Color>::Load(c, v, ctx)) return false;
        k.value[0] = c.r;
        k.value[1] = c.g;
        k.value[2] = c.b;
        k.value[3] = c.a;
        return true;
    }
    // The list must hold exactly count numbers. A failure part way leaves k half filled, which is
    // harmless because Parse drops the key.
    if (!v.is_array() || static_cast<int>(v.size()) != count) return false;
    for (int i = 0; i < count; ++i) {
        if (!v[static_cast<size_t>(i)].is_number()) return false;
        k.value[i] = v[static_cast<size_t>(i)].get<float>();
    }
    return true;
}

} // namespace

std::shared_ptr<AnimationClip> AnimationClip::Parse(std::string_view text, std::string name, std::string_view file) {
    // With exceptions turned off, bad JSON comes back as a discarded value, which the next test
    // catches.
    Json j = Json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("AnimationClip: ", file, " is not a JSON object");
        return nullptr;
    }
    auto clip = std::make_shared<AnimationClip>();
    clip->name = std::move(name);
    if (auto n = j.find("name"); n != j.end() && n->is_string() && !n->get<std::string>().empty())
        clip->name = n->get<std::string>();
    // An unknown mode leaves Default in place, and AddClip then puts the player's own wrapMode in
    // its stead.
    if (auto w = j.find("wrapMode"); w != j.end()) {
        std::string m = w->is_string() ? w->get<std::string>() : "";
        if (m == "once") clip->wrapMode = WrapMode::Once;
        else if (m == "loop") clip->wrapMode = WrapMode::Loop;
        else if (m == "pingpong") clip->wrapMode = WrapMode::PingPong;
        else if (m == "clampForever") clip->wrapMode = WrapMode::ClampForever;
        else if (m != "default") Log::Warning("AnimationClip: ", file, ": unknown wrapMode \"", m, "\"; playing once");
    }
    // The latest key time over all kept keys; starting from 0 keeps the default length from going
    // negative.
    float lastKey = 0;
    if (auto tracks = j.find("tracks"); tracks != j.end() && tracks->is_array()) {
        for (size_t ti = 0; ti < tracks->size(); ++ti) {
            const Json& t = (*tracks)[ti];
            AnimationTrack tr;
            int count = 0;
            // A track that is not an object gets t.end() here, so the test below rejects it before
            // prop is read.
            auto prop = t.is_object() ? t.find("property") : t.end();
            if (prop == t.end() || !prop->is_string() || !ParseProperty(prop->get<std::string>(), tr.property, tr.mask, count)) {
                Log::Warning("AnimationClip: ", file, ": track ", ti, " has no known property; skipped");
                continue;
            }
            if (auto p = t.find("path"); p != t.end() && p->is_string()) tr.path = p->get<std::string>();
            auto keys = t.find("keys");
            if (keys == t.end() || !keys->is_array()) {
                Log::Warning("AnimationClip: ", file, ": track ", ti, " has no keys; skipped");
                continue;
            }
            for (size_t ki = 0; ki < keys->size(); ++ki) {
                const Json& k = (*keys)[ki];
                const Json *tj = nullptr, *vj = nullptr;
                if (k.is_array() && k.size() == 2) {
                    tj = &k[0];
                    vj = &k[1];
                } else if (k.is_object() && k.contains("time") && k.contains("value")) {
                    tj = &k["time"];
                    vj = &k["value"];
                }
                Keyframe key;
                // vj is set together with tj, so the null test on tj covers both, and it has to
                // come first.
                if (!tj || !tj->is_number() || !std::isfinite(tj->get<float>()) || !ParseValue(*vj, tr, count, key)) {
                    Log::Warning("AnimationClip: ", file, ": track ", ti, " key ", ki, " is not [time, value]; skipped");
                    continue;
                }
                key.time = tj->get<float>();
                lastKey = std::max(lastKey, key.time);
                tr.keys.push_back(std::move(key));
            }
            // Stable, so keys with equal times stay in file order and can make a jump: after [1,
            // 0] and [1, 5], the track heads for 0 until time 1 and is 5 from then on.
            std::stable_sort(tr.keys.begin(), tr.keys.end(),
                             [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            if (!tr.keys.empty()) clip->tracks.push_back(std::move(tr));
        }
    }
    clip->length = lastKey;
    // A given length need not match the keys. With the last key at 1, a length of 1.5 holds the
    // last pose for half a second, while 0.5 cuts off the later keys.
    if (auto l = j.find("length"); l != j.end()) {
        if (l->is_number() && l->get<float>() >= 0 && std::isfinite(l->get<float>())) clip->length = l->get<float>();
        else Log::Warning("AnimationClip: ", file, ": length is not a number of seconds; using the last key");
    }
    return clip;
}

} // namespace platform
