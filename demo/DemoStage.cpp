/*
 * Sets the frame rate and fits the cameras on Awake, then polls two counters each frame and refits
 * when the screen or the number of cameras has changed.
 */
#include "demo/DemoStage.h"

#include "platform/Fields.h"
#include "platform/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"

using namespace platform;

void DemoStage::Reflect(TypeBuilder<DemoStage>& b) {
    b.Field<&DemoStage::aspect>().Field<&DemoStage::frameRate>();
}

void DemoStage::Awake() {
    // The old rate must be read before the new one is set, because OnDestroy puts it back.
    previousRate = Time::targetFrameRate();
    Time::SetTargetFrameRate(frameRate);
    Fit();
}

void DemoStage::Update() {
    if (Screen::changeCount() != seenChanges || Camera::allCamerasCount() != seenCameras) Fit();
}

void DemoStage::Fit() {
    seenChanges = Screen::changeCount();
    seenCameras = Camera::allCamerasCount();
    for (Camera* c : Camera::AllCameras()) c->FitAspect(aspect);
}

void DemoStage::OnDestroy() { Time::SetTargetFrameRate(previousRate); }
