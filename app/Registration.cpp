#include "app/Registration.h"

#include "ads/AdMobController.h"
#include "audio/AudioComponentsGame.h"
#include "demo/DemoComponents.h"
#include "platform/audio/AudioComponents.h"
#include "progress/ProgressComponents.h"

void RegisterAllComponents() {
    platform::RegisterAudioComponents();
    RegisterProgressComponents();
    RegisterAudioComponentsGame();
    RegisterDemoComponents();
    AdMobController::ConnectVolume();
}
