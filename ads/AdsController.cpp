#include "ads/AdsController.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace platform;

Ref<AdsController> AdsController::_instance;

void AdsController::Reflect(TypeBuilder<AdsController>&) {}

AdsController::~AdsController() {
    // An engine torn down skips OnDestroy; a handle left behind could name a component of the next one.
    if (_instance.Id() == Id()) _instance = nullptr;
}

AdsController* AdsController::Instance() { return _instance.Get(); }

void AdsController::Awake() {
    AdsController* live = _instance.Get();
    if (live && live != this) {
        Engine::Current().Destroy(&gameObject());
        return;
    }
    _instance = this;
    Engine::Current().DontDestroyOnLoad(&gameObject());
}
