#include "gameplay/ZARBossMusic.h"

#include <vector>

#include "audio/MusicManager.h"
#include "gameplay/ZAREnemy.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

using namespace platform;

namespace ZAR {

namespace {
// Refs made from a loaded clip carry no name of their own: compare the clips when both are loaded.
bool SameTrack(const AudioClipRef& a, const AudioClipRef& b) {
    if (a.Get() && b.Get()) return a.Get() == b.Get();
    return a.Name() == b.Name();
}
} // namespace

void ZARBossMusic::Reflect(TypeBuilder<ZARBossMusic>& b) {
    b.Field<&ZARBossMusic::bossMusic>().Field<&ZARBossMusic::previousMusic>();
}

void ZARBossMusic::Start() {
    enemy = gameObject().GetComponent<ZAREnemy>();
    Log::Info("ZARBossMusic::Start ", bossMusic.Name());
    MusicManager* music = MusicManager::GetInstance();
    if (!music || !bossMusic.IsSet()) return;
    const AudioClipRef playing = music->GetPlayingAudioClip();
    // A second boss of the same kind (endless repeats) keeps the first one's record of the level track.
    if (playing.IsSet() && !SameTrack(playing, bossMusic)) previousMusic = playing;
    music->SwapMusic(bossMusic);
}

void ZARBossMusic::Update() {
    if (const ZAREnemy* e = enemy.Get()) died |= e->isDead;
}

void ZARBossMusic::OnDestroy() {
    if (!died || !previousMusic.IsSet()) return;
    // While another boss fights on, its track stays; the level's track waits for the last one.
    std::vector<ZARBossMusic*> bosses;
    Engine::Current().FindObjectsOfType(bosses);
    for (ZARBossMusic* other : bosses) {
        if (other == this || other->died || other->gameObject().IsDestroyed()) continue;
        if (!other->previousMusic.IsSet()) other->previousMusic = previousMusic;
        return;
    }
    if (MusicManager* music = MusicManager::GetInstance()) music->SwapMusic(previousMusic);
}

} // namespace ZAR
