#include "ads/AdMobController.h"

#include <exception>

#include "audio/AdVolumeSink.h"
#include "platform/Log.h"
#include "platform/services/AdNetwork.h"

using platform::Log;

void AdMobController::SetVolume(float volume) {
    try {
        platform::AdNetwork::Current().SetApplicationVolume(volume);
    } catch (const std::exception& e) {
        Log::Info("AdMobController SetVolume exception ", e.what());
    } catch (...) {
        Log::Info("AdMobController SetVolume exception unknown");
    }
}

void AdMobController::ConnectVolume() { AdVolumeSink::hook = &AdMobController::SetVolume; }
