/*
 * Asks the ad controller for an interstitial in Start, then checks each frame until one is loaded
 * and shows it a single time. If none ever loads, it keeps checking and shows nothing.
 */
#include "ads/InterstitialPreview.h"

#include <memory>

#include "ads/AdMobController.h"
#include "platform/Engine.h"

using namespace platform;

void InterstitialPreview::Reflect(TypeBuilder<InterstitialPreview>&) {}

void InterstitialPreview::Add() {
    Engine& engine = Engine::Current();
    GameObject* o = engine.CreateObject("InterstitialPreview");
    engine.AddComponent(*o, std::make_unique<InterstitialPreview>());
    engine.DontDestroyOnLoad(o);
}

void InterstitialPreview::Start() { AdMobController::CreateFullscreen(); }

void InterstitialPreview::Update() {
    if (shown || !AdMobController::IsFullscreenLoaded()) return;
    shown = true;
    AdMobController::ShowFullscreen();
}
