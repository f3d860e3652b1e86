#pragma once
// Draws the ParticleSystem on the same object: one quad a live particle, with the system's picture
// (spriteName; a plain square when empty) on its sorting layer. The backend asks for the quads while
// it draws the frame.
#include <vector>

#include "platform/particles/ParticleQuad.h"
#include "platform/render/ParticleDrawSource.h"
#include "platform/render/Renderer.h"

namespace platform {

class ParticleSystem;

class ParticleSystemRenderer : public Renderer, public ParticleDrawSource {
    NR_COMPONENT(ParticleSystemRenderer, Renderer)
public:
    Bounds bounds() const override;
    bool FillDrawItem(DrawItem& item) const override;
    void AppendQuads(std::vector<Quad>& out) const override;
    void Awake() override;

private:
    ParticleSystem* System() const;
};

} // namespace platform
