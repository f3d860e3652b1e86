/*
 * Steps through a list of sound states, each with a volume and a sprite, and applies the current
 * one to the audio source of soundObject and to this object's own sprite. Awake reads the stored
 * index from Preferences and a click advances it; both end in SetSound, which brings the index
 * into range, stores it and applies the state.
 */
#include "gameplay/ZARToggleSound.h"

#include "gameplay/ButtonSound.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Preferences.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/SpriteRenderer.h"

using namespace platform;

namespace ZAR {

void Types::SoundState::Reflect(RecordBuilder<SoundState>& b) {
    b.Field<&SoundState::soundVolume>().Field<&SoundState::soundSprite>();
}

void ZARToggleSound::Reflect(TypeBuilder<ZARToggleSound>& b) {
    b.Field<&ZARToggleSound::soundObject>()
        .Field<&ZARToggleSound::playerPref>()
        .Field<&ZARToggleSound::soundStates>()
        .Field<&ZARToggleSound::currentState>()
        .Field<&ZARToggleSound::soundClick>()
        .Field<&ZARToggleSound::soundSource>();
    b.Message<&ZARToggleSound::OnMouseDown>("OnMouseDown")
        .Message<&ZARToggleSound::SetSound>("SetSound")
        .Message<&ZARToggleSound::ToggleSound>("ToggleSound")
        .Message<&ZARToggleSound::StartSound>("StartSound");
}

void ZARToggleSound::Awake() {
    currentState = Preferences::GetInt(playerPref, currentState);
    SetSound();
}

void ZARToggleSound::SetSound() {
    if (soundStates.empty()) return;
    // An index stored with a longer list falls back to the first state, and the corrected value is
    // what the next line stores.
    if (currentState < 0 || currentState >= static_cast<int>(soundStates.size())) currentState = 0;
    Preferences::SetInt(playerPref, currentState);
    const Types::SoundState& state = soundStates[static_cast<size_t>(currentState)];
    // A state without a sprite name leaves the present sprite in place and still sets the volume.
    if (!state.soundSprite.Name().empty()) {
        if (auto* r = GetComponent<SpriteRenderer>()) r->sprite = state.soundSprite;
    }
    if (AudioSource* s = ButtonSound::SourceOf(soundObject)) s->SetVolume(state.soundVolume);
}

void ZARToggleSound::OnMouseDown() {
    if (AudioSource* s = ButtonSound::SourceOf(soundSource)) s->PlayOneShot(soundClick);
    ToggleSound();
}

void ZARToggleSound::ToggleSound() {
    ++currentState;
    // With three states the index runs 0, 1, 2, 0. With an empty list SetSound returns before
    // storing anything.
    if (currentState >= static_cast<int>(soundStates.size())) currentState = 0;
    SetSound();
}

void ZARToggleSound::StartSound() {
    if (AudioSource* s = ButtonSound::SourceOf(soundObject)) s->Play();
}

} // namespace ZAR
