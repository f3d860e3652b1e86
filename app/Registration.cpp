#include "app/Registration.h"

#include "ads/AdMobController.h"
#include "audio/AudioComponentsGame.h"
#include "demo/DemoComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/render/RenderComponents.h"
#include "progress/ProgressComponents.h"

void RegisterAllComponents() {
    platform::RegisterAudioComponents();
    platform::RegisterRenderComponents();
    platform::RegisterAnimComponents();
    platform::RegisterParticleComponents();
    RegisterProgressComponents();
    RegisterAudioComponentsGame();
    RegisterDemoComponents();
    AdMobController::ConnectVolume();
}
