#pragma once
// Stretches its sprite over the whole screen of an orthographic camera (m_Camera, else the first
// orthographic one): before its first frame, and again whenever the screen changes size. The fit is
// taken from the sprite's own size, so any scale the object starts with gives the same cover.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/Camera.h"

class SkyBG : public platform::Component {
    NR_COMPONENT(SkyBG, platform::Component)
public:
    platform::Ref<platform::Camera> m_Camera;
    platform::Vec3 LeftMostOfScreen;
    platform::Vec3 RightMostOfScreen;

    void Start() override;
    void LateUpdate() override;

private:
    void Fit();
    int fittedScreen = -1; // Screen::changeCount() at the last fit
};
