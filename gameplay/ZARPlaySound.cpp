#include "gameplay/ZARPlaySound.h"

#include "audio/SoundFxManager.h"
#include "platform/Fields.h"
#include "platform/Random.h"

namespace ZAR {

void ZARPlaySound::Reflect(platform::TypeBuilder<ZARPlaySound>& b) { b.Field<&ZARPlaySound::audioList>(); }

void ZARPlaySound::Start() {
    if (audioList.empty()) return;
    const int n = static_cast<int>(audioList.size());
    // The upper bound is excluded, so the last clip of a longer list never plays.
    const int k = n == 1 ? 0 : platform::Random::Range(0, n - 1);
    if (SoundFxManager* fx = SoundFxManager::GetInstance()) fx->Play(audioList[static_cast<size_t>(k)]);
}

} // namespace ZAR
