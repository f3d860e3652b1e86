/*
 * Runs one particle system through an engine and a render system and checks what lands in the draw
 * list. A step with no particles leaves the list empty; after three are emitted, the next step
 * yields one draw item that expands to three quads.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

using namespace platform;

TEST(ParticleSystemRenderer, LiveParticlesReachTheDrawListOnTheirLayerAsQuads) {
    Engine engine;
    RenderSystem render;
    engine.AddSystem(&render);
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();

    GameObject* fx = engine.CreateObject("Sparks");
    auto ps = std::make_unique<ParticleSystem>();
    // Set before the component joins the object, so the three emitted by hand are the only
    // particles.
    ps->playOnAwake = false;
    ps->emission.rateOverTime = 0;
    ps->startLifetime = 5;
    ParticleSystem* sys = static_cast<ParticleSystem*>(engine.AddComponent(*fx, std::move(ps)));
    auto* r = fx->AddComponent<ParticleSystemRenderer>();
    EXPECT_EQ(r->sortingLayerName, "ParticleLayer");

    engine.Step(0.02f);
    EXPECT_TRUE(render.List().Items().empty()) << "nothing to draw without particles";
    sys->Play();
    sys->Emit(3);
    engine.Step(0.02f);
    ASSERT_EQ(render.List().Items().size(), 1u);
    const DrawItem& item = render.List().Items()[0];
    EXPECT_EQ(item.kind, DrawKind::Particles);
    std::vector<Quad> quads;
    item.particles->AppendQuads(quads);
    EXPECT_EQ(quads.size(), 3u);
    // Locals are destroyed in reverse order, so render goes before engine and has to be detached
    // first.
    engine.RemoveSystem(&render);
}
