/*
 * Places four objects, found by name, along the top edge of the GUI camera's view. Update compares
 * the screen size with the one recorded by the last AdjustPosition and runs it again on a
 * difference. The helpers accept a null object, so a missing one doesn't stop the others from
 * being placed.
 */
#include "gameplay/ZARAspectRatios.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "progress/Util.h"

using namespace platform;

namespace ZAR {

void ZARAspectRatios::Reflect(TypeBuilder<ZARAspectRatios>& b) {
    b.Field<&ZARAspectRatios::centerTopPosition>()
        .Field<&ZARAspectRatios::lastScreenWidth>()
        .Field<&ZARAspectRatios::lastScreenHeight>();
    b.Message<&ZARAspectRatios::AdjustPosition>("AdjustPosition");
}

void ZARAspectRatios::Start() { AdjustPosition(); }

void ZARAspectRatios::Update() {
    if (Screen::width() != lastScreenWidth || Screen::height() != lastScreenHeight) AdjustPosition();
}

namespace {
// Without an object or a collider the width counts as 0, and the layout goes on with that.
float Width3D(GameObject* o) {
    auto* c = o ? o->GetComponent<BoxCollider3D>() : nullptr;
    return c ? c->bounds().size().x : 0;
}
float Width2D(GameObject* o) {
    auto* c = o ? o->GetComponent<BoxCollider2D>() : nullptr;
    return c ? c->bounds().size().x : 0;
}
void Disable3D(GameObject* o) {
    if (auto* c = o ? o->GetComponent<BoxCollider3D>() : nullptr) c->SetEnabled(false);
}
void PlaceAt(GameObject* o, float x, float y) {
    if (!o) return;
    // Keeps the object's own z, so the layout shifts it only within the plane.
    const Vec3 p = o->transform().position();
    o->transform().SetPosition({x, y, p.z});
}
} // namespace

void ZARAspectRatios::AdjustPosition() {
    Engine& engine = Engine::Current();
    // Recorded before the camera check, so that a missing camera isn't searched for again every
    // frame, only after the next size change.
    lastScreenWidth = Screen::width();
    lastScreenHeight = Screen::height();
    GameObject* gui = engine.Find("GUICamera");
    Camera* cam = gui ? gui->GetComponent<Camera>() : nullptr;
    cameraObject = cam;
    if (!cam) {
        if (!warned) Log::Warning("ZARAspectRatios: no camera on an object named \"GUICamera\"; the top bar stays as it is");
        warned = true;
        return;
    }
    // Comes before the edges are read, so that they belong to the fitted camera.
    Util::FitAspectRatio(14, 10, cam);
    const float w = static_cast<float>(lastScreenWidth), h = static_cast<float>(lastScreenHeight);
    centerTopPosition = cam->ScreenToWorldPoint({w * 0.5f, h, 0});
    const float left = cam->ScreenToWorldPoint({0, h, 0}).x;
    const float right = cam->ScreenToWorldPoint({w, h, 0}).x;
    const float m = Util::isTV() ? 1.5f : 0.25f;
    const float y = centerTopPosition.y - 0.8f;

    GameObject* score = engine.Find("ScoreStat");
    GameObject* options = engine.Find("OptionsButton");
    GameObject* level = engine.Find("LevelNumber");
    GameObject* health = engine.Find("PlayerHealthBar");
    // Shares its flag with the camera warning, so a component logs at most one of the two.
    if ((!score || !options || !level || !health) && !warned) {
        Log::Warning("ZARAspectRatios: the top bar lacks ScoreStat, OptionsButton, LevelNumber or PlayerHealthBar");
        warned = true;
    }
    // With edges at -7 and 7 and a width of 2, x is 0 - 1 = -1: half the width left of the middle.
    PlaceAt(score, (left + right) * 0.5f - Width3D(score) * 0.5f, y);
    Disable3D(score);
    const float optionsWidth = Width2D(options);
    // With left -7, margin 0.25 and width 1 the button goes to -6.25, and the health bar below to
    // -5.75, the button's right edge.
    PlaceAt(options, left + m + optionsWidth * 0.5f, y);
    PlaceAt(level, right - m - Width3D(level) * 0.5f, y);
    Disable3D(level);
    PlaceAt(health, left + m + optionsWidth, y);
    Disable3D(health);
}

} // namespace ZAR
