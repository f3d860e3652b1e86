#include "gameplay/ZARBossMusic.h"

#include "audio/MusicManager.h"
#include "gameplay/ZAREnemy.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace platform;

namespace ZAR {

void ZARBossMusic::Reflect(TypeBuilder<ZARBossMusic>& b) {
    b.Field<&ZARBossMusic::bossMusic>().Field<&ZARBossMusic::previousMusic>();
}

void ZARBossMusic::Start() {
    enemy = gameObject().GetComponent<ZAREnemy>();
    MusicManager* music = MusicManager::GetInstance();
    if (!music || !bossMusic.IsSet()) return;
    const AudioClipRef playing = music->GetPlayingAudioClip();
    // A second boss of the same kind (endless repeats) keeps the first one's record of the level track.
    if (playing.IsSet() && playing.Name() != bossMusic.Name()) previousMusic = playing;
    Log::Info("ZARBossMusic::Start ", bossMusic.Name());
    music->SwapMusic(bossMusic);
}

void ZARBossMusic::Update() {
    if (const ZAREnemy* e = enemy.Get()) died |= e->isDead;
}

void ZARBossMusic::OnDestroy() {
    if (!died || !previousMusic.IsSet()) return;
    if (MusicManager* music = MusicManager::GetInstance()) music->SwapMusic(previousMusic);
}

} // namespace ZAR
