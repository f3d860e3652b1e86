#pragma once
// A fresh engine with the render system attached, the headless screen, built-in sorting layers, the
// fixed font metric and an empty sprite database for each test.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/FontMetrics.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SortingLayers.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"

namespace testing_support {

// What the probe components of a test were called, in order.
inline std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class RenderTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;
    RenderTest() {
        Calls().clear();
        engine.AddSystem(&render);
    }
    void Frames(int n) { engine.Run(n, kFrame); }
    // A sprite of side `px` pixels on a 256-pixel page (1 world unit at 100 pixels per unit).
    const platform::Sprite* Square(const std::string& name, float px = 100) {
        platform::Sprite s;
        s.name = name;
        s.texture = "page.png";
        s.textureSize = {256, 256};
        s.rect = {0, 0, px, px};
        return platform::Sprites::Add(s);
    }
    platform::Camera* MakeCamera(const std::string& name, platform::Vec3 pos, float size = 5, float depth = 0) {
        platform::GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition(pos);
        auto* c = o->AddComponent<platform::Camera>();
        c->orthographicSize = size;
        c->depth = depth;
        return c;
    }
    platform::SpriteRenderer* MakeSprite(const std::string& name, platform::Vec3 pos, const std::string& layer = "Default",
                                         int order = 0) {
        if (!platform::Sprites::Find("square")) Square("square");
        platform::GameObject* o = engine.CreateObject(name);
        o->transform().SetPosition(pos);
        auto* r = o->AddComponent<platform::SpriteRenderer>();
        r->sprite = platform::SpriteRef("square");
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
    // Names of the objects a pass draws, back to front.
    std::vector<std::string> PassNames(size_t pass) const {
        std::vector<std::string> out;
        const auto& list = render.List();
        for (uint32_t i : list.Passes()[pass].items) out.push_back(list.Item(i).renderer->gameObject().name);
        return out;
    }
    platform::Engine engine;
    platform::RenderSystem render;
};

} // namespace testing_support
