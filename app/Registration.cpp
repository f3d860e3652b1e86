/*
 * Calls the registration functions one after another, the platform's own first and then the
 * game's, and finally connects the volume to the ads. It has to run before any scene or template
 * that names these types is read.
 */
#include "app/Registration.h"

#include "ads/AdMobController.h"
#include "audio/AudioComponentsGame.h"
#include "demo/DemoComponents.h"
#include "gameplay/ControllerComponents.h"
#include "gameplay/EffectComponents.h"
#include "gameplay/EnemyComponents.h"
#include "gameplay/PlayerComponents.h"
#include "gameplay/WeaponComponents.h"
#include "platform/anim/AnimComponents.h"
#include "platform/audio/AudioComponents.h"
#include "platform/particles/ParticleComponents.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/RenderComponents.h"
#include "progress/ProgressComponents.h"

void RegisterAllComponents() {
    platform::RegisterAudioComponents();
    platform::RegisterRenderComponents();
    platform::RegisterAnimComponents();
    platform::RegisterParticleComponents();
    platform::RegisterPhysicsComponents();
    RegisterProgressComponents();
    RegisterAudioComponentsGame();
    RegisterWeaponComponents();
    RegisterEnemyComponents();
    RegisterPlayerComponents();
    RegisterControllerComponents();
    RegisterEffectComponents();
    RegisterDemoComponents();
    // AdVolumeSink drops a volume change while its hook is unset, so the ads have to be connected
    // at start-up, before the volume is changed.
    AdMobController::ConnectVolume();
}
