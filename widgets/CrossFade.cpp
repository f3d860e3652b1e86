/*
 * Fades a material to another texture over several frames. CrossFadeTo fills the second texture
 * slot and sets trigger; Update then advances fader until it reaches 1 and makes the new texture
 * the main one. With BlendSpeed 3 and frames of 0.1 s the blend goes 0.3, 0.6, 0.9, 1.
 */
#include "widgets/CrossFade.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace {
Material* MaterialOf(const Component& c) {
    Renderer* r = c.GetComponent<Renderer>();
    return r ? r->material() : nullptr;
}
} // namespace

void CrossFade::Reflect(TypeBuilder<CrossFade>& b) {
    b.Field<&CrossFade::newTexture>()
        .Field<&CrossFade::newOffset>()
        .Field<&CrossFade::newTiling>()
        .Field<&CrossFade::BlendSpeed>()
        .Field<&CrossFade::trigger>()
        .Field<&CrossFade::fader>();
}

// A call during a running fade replaces the target and goes on from the current blend, as fader is
// not reset here.
void CrossFade::CrossFadeTo(const std::string& texture, Vec2 offset, Vec2 tiling) {
    newTexture = texture;
    newOffset = offset;
    newTiling = tiling;
    Material* m = MaterialOf(*this);
    if (!m) {
        Log::Warning("CrossFade ", gameObject().name, ": no renderer to fade");
        return;
    }
    m->SetTexture("_Texture2", texture);
    m->SetTextureOffset("_Texture2", offset);
    m->SetTextureScale("_Texture2", tiling);
    trigger = true;
}

void CrossFade::Update() {
    if (!trigger) return;
    Material* m = MaterialOf(*this);
    if (!m) {
        // Without a material the fade is dropped rather than tried again every frame.
        trigger = false;
        return;
    }
    fader += Time::deltaTime() * BlendSpeed;
    // A long frame would overshoot: the blend never goes past the new texture.
    m->SetFloat("_Blend", Clamp01(fader));
    if (fader >= 1) {
        trigger = false;
        fader = 0;
        // Both slots now hold the same texture, so setting the blend back to 0 does not change the
        // picture.
        m->SetTexture("_MainTex", newTexture);
        m->SetTextureOffset("_MainTex", newOffset);
        m->SetTextureScale("_MainTex", newTiling);
        m->SetFloat("_Blend", 0);
    }
}
