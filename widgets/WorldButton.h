#pragma once
// A level button of the world screen, named after its level number. It looks locked, unlocked or
// beaten by the stored progress; an activation of an open level (or the sixth of a locked one in one
// visit) launches it through the loading screen; a locked level whose previous one is beaten is
// bought with carrots, else the level-locked dialog says why not.
#include <string>

#include "platform/Handle.h"
#include "widgets/RubberButton.h"

namespace platform {
class ParticleSystem;
class StyledText;
class TextMesh;
} // namespace platform

class WorldButton : public RubberButton {
    NR_COMPONENT(WorldButton, RubberButton)
public:
    static constexpr float kDownStateSeconds = 0.15f, kLaunchSeconds = 0.3f, kUnlockLaunchSeconds = 2.0f;
    static constexpr float kHighlightSeconds = 1.0f;
    static constexpr int kFreeUnlockPresses = 5; // more activations than this open a locked level
    static constexpr const char* kPreviousNotBeatenText =
        "You must finish the\nprevious level before\nyou can unlock this.";

    int levelNo = 0;
    float highlighterAlpha = 0;
    bool isLocked = false;
    static inline platform::ObjectRef cantPlayLevelDialog;
    int clickCount = 0;
    platform::Ref<platform::ParticleSystem> unlockingSequenceParticleSystem;
    // The world screen's rewarded video is playing (its isVideoPlaying): presses are ignored meanwhile.
    static inline bool isVideoPlaying = false;

    void Awake() override;
    void Start() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void Highlight() override;
    void Unhighlight() override;
    void ZoomIn() override;
    void ZoomOut() override {}
    void DoneZoomOut() override;
    void PlayUnlockSequence();
    void LaunchLevel();
    void HighlightTweenOnUpdateCallBack(float value);

    // The level number a button name stands for: 0 unless the whole name is a decimal number.
    static int ParseLevelNo(const std::string& name);
    static std::string NeedCarrotsText(int coins);

private:
    void TweenHighlighterTo(float percent);
    void ShowPriceAndBest();
    void ShowCantPlay(const std::string& text);

    platform::Ref<platform::StyledText> textETM;
    platform::Ref<platform::TextMesh> textMesh;
};
