/*
 * Start fits the sprite once; LateUpdate compares the screen's change count with the one stored at
 * the last fit and calls Fit again only when they differ.
 */
#include "scenery/SkyBG.h"

#include <cmath>

#include "platform/Fields.h"
#include "platform/Transform.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"

using platform::Camera;
using platform::Vec3;

void SkyBG::Reflect(platform::TypeBuilder<SkyBG>& b) { b.Field<&SkyBG::m_Camera>(); }

void SkyBG::Start() { Fit(); }

void SkyBG::LateUpdate() {
    if (fittedScreen != platform::Screen::changeCount()) Fit();
}

void SkyBG::Fit() {
    // Stored ahead of the early returns, so a fit that fails is not retried, nor its warning
    // logged, every frame; the next try waits for the next screen change.
    fittedScreen = platform::Screen::changeCount();
    if (!m_Camera)
        for (Camera* c : Camera::AllCameras())
            if (c->orthographic) {
                m_Camera = c;
                break;
            }
    Camera* cam = m_Camera.Get();
    if (!cam) return;
    const platform::Renderer* r = GetComponent<platform::Renderer>();
    if (!r) return;

    LeftMostOfScreen = cam->ScreenToWorldPoint({0, 0, 0});
    RightMostOfScreen = cam->ScreenToWorldPoint({static_cast<float>(platform::Screen::width()), 0, 0});
    // The renderer's width already holds the current scale: divide it out to get the sprite's own size.
    const Vec3 scale = transform().localScale();
    const Vec3 drawn = r->bounds().size();
    // A mirrored sprite has a negative scale, hence fabs; a zero scale gives 0 instead of a
    // division by zero and is caught below.
    const float ownW = std::fabs(scale.x) > 0 ? drawn.x / std::fabs(scale.x) : 0;
    const float ownH = std::fabs(scale.y) > 0 ? drawn.y / std::fabs(scale.y) : 0;
    // Written as a negated comparison so that NaN is refused too.
    if (!(ownW > 0) || !(ownH > 0)) {
        platform::Log::Warning("SkyBG ", gameObject().name, ": the sprite has no size to fit to the screen");
        return;
    }
    const float width = RightMostOfScreen.x - LeftMostOfScreen.x;
    const float height = 2 * cam->viewHalfHeight();
    // A sprite drawn 8 wide at scale 2 is 4 wide itself, so a view 20 wide gives a scale of 5.
    transform().SetLocalScale({width / ownW, height / ownH, 1});
}
