/*
 * Turns a press into a click, a wait and then a request to the platform to open urlName, provided
 * UrlPolicy raises no objection.
 */
#include "gameplay/ZARButtonOpenURL.h"

#include "gameplay/ButtonSound.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/services/Application.h"
#include "platform/services/UrlPolicy.h"

using namespace platform;

namespace ZAR {

void ZARButtonOpenURL::Reflect(TypeBuilder<ZARButtonOpenURL>& b) {
    b.Field<&ZARButtonOpenURL::urlName>()
        .Field<&ZARButtonOpenURL::delay>()
        .Field<&ZARButtonOpenURL::soundClick>()
        .Field<&ZARButtonOpenURL::soundSource>();
    b.Message<&ZARButtonOpenURL::OnMouseDown>("OnMouseDown");
}

void ZARButtonOpenURL::OnMouseDown() { StartSequence(OpenURL()); }

Sequence ZARButtonOpenURL::OpenURL() {
    if (AudioSource* s = ButtonSound::SourceOf(soundSource)) s->PlayOneShot(soundClick);
    co_await WaitSeconds(delay);
    if (urlName.empty()) co_return;
    // Check answers with the reason for a refusal, so an empty string means the address may be
    // opened. It runs after the wait, directly before the opening, and so judges the value urlName
    // has then.
    if (const std::string why = UrlPolicy::Check(urlName); !why.empty()) {
        Log::Warning("ZARButtonOpenURL: not opening ", UrlPolicy::ForLog(urlName), ": ", why);
        co_return;
    }
    Application::OpenURL(urlName);
}

} // namespace ZAR
