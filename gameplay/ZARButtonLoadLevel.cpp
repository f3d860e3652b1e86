/*
 * Turns a press into a delayed scene change, run as a sequence so that the wait does not block the
 * frame.
 */
#include "gameplay/ZARButtonLoadLevel.h"

#include "gameplay/ButtonSound.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Time.h"

using namespace platform;

namespace ZAR {

void ZARButtonLoadLevel::Reflect(TypeBuilder<ZARButtonLoadLevel>& b) {
    b.Field<&ZARButtonLoadLevel::levelName>()
        .Field<&ZARButtonLoadLevel::delay>()
        .Field<&ZARButtonLoadLevel::soundClick>()
        .Field<&ZARButtonLoadLevel::soundSource>();
    b.Message<&ZARButtonLoadLevel::OnMouseDown>("OnMouseDown");
}

void ZARButtonLoadLevel::OnMouseDown() { StartSequence(LoadLevel()); }

Sequence ZARButtonLoadLevel::LoadLevel() {
    ButtonSound::Click(soundSource, soundClick);
    // This must come before the wait, which counts game time: at a scale of 0 the delay would
    // never run out.
    if (Time::timeScale() != 1) Time::SetTimeScale(1);
    co_await WaitSeconds(delay);
    if (!levelName.empty()) Engine::Current().LoadScene(levelName);
}

} // namespace ZAR
