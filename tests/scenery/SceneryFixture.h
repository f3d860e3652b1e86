#pragma once
// A fresh engine with physics and the render system, a 1600x900 screen, a camera of half height 5,
// the registered component types, a one-unit square sprite and templates held in memory.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "generated/RegisterFolders.h"
#include "platform/AssetSource.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"

namespace scenery_test {

class SceneryTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f; // one physics step a frame
    SceneryTest() {
        engine.Add<platform::PhysicsSystem>();
        engine.AddSystem(&render);
        RegisterFolders();
        platform::Screen::SetSize(1600, 900);
        platform::Sprite s;
        s.name = "unit";
        s.texture = "page.png";
        s.textureSize = {256, 256};
        s.rect = {0, 0, 100, 100};
        platform::Sprites::Add(s);
        files = std::make_shared<platform::MemoryAssetSource>();
        engine.SetAssetSource(files);
    }
    ~SceneryTest() override { engine.RemoveSystem(&render); }
    void Frames(int n) { engine.Run(n, kFrame); }

    platform::Camera* MakeCamera() {
        platform::GameObject* o = engine.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        o->transform().SetPosition({0, 0, -10});
        return o->AddComponent<platform::Camera>();
    }
    // A sprite one unit square at scale 1.
    platform::SpriteRenderer* MakeSprite(const std::string& name, platform::Vec3 scale = {1, 1, 1},
                                         platform::Transform* parent = nullptr) {
        platform::GameObject* o = engine.CreateObject(name, parent);
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<platform::SpriteRenderer>();
        r->sprite = platform::SpriteRef("unit");
        return r;
    }
    // "GameBgrBounds": a disabled box collider of the given size (it only tells the size).
    platform::GameObject* MakeBounds(platform::Vec2 size, platform::Vec3 at = {}) {
        platform::GameObject* o = engine.CreateObject("GameBgrBounds");
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<platform::BoxCollider2D>();
        c->size = size;
        c->SetEnabled(false);
        return o;
    }

    platform::Engine engine;
    platform::RenderSystem render;
    std::shared_ptr<platform::MemoryAssetSource> files;
};

} // namespace scenery_test
