/*
 * Turns a service's answers into events: each reaction raises the event of the same name, which
 * GameServicesManager listens to.
 */
#include "services/GameServicesProxy.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using platform::Log;

void GameServicesProxy::Reflect(platform::TypeBuilder<GameServicesProxy>&) {}

// An override has to call this base method for the listeners to hear of it, as GooglePlayProxy
// does after its own log line.
void GameServicesProxy::OnSignInSucceeded() {
    Log::Info("GameServiceProxy::OnSignInSucceeded");
    OnSignInSucceededEvent.Raise();
}

void GameServicesProxy::OnSignInFailed() {
    Log::Info("GameServiceProxy::OnSignInFailed");
    OnSignInFailedEvent.Raise();
}

void GameServicesProxy::OnSignedOut() {
    Log::Info("GameServiceProxy::OnSignedOut");
    OnSignedOutEvent.Raise();
}

void GameServicesProxy::OnScoreSubmitted() { OnScoreSubmittedEvent.Raise(); }

std::string GameServicesProxy::Describe(const GameServicesProxy* proxy) {
    if (!proxy) return "null";
    return platform::Str(proxy->gameObject().name, " (", proxy->TypeName(), ")");
}
