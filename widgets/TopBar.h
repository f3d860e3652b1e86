#pragma once
// The level's top bar: lays the bar, its score, options button and distance bar and the keypad out
// against the edges of the "GUICamera" view whenever the screen changes size, and pops the score text
// (green, a little larger) when the score is set. Reports itself started after each layout. A bar without
// "ScoreStat/ScoreStatText" pops the score text the scene gives it instead.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/render/StyledText.h"

class TopBar : public platform::Component {
    NR_COMPONENT(TopBar, platform::Component)
public:
    platform::ObjectRef topBar;           // "TopBar"
    platform::Vec3 centerTopPosition;      // world point of the screen's top centre
    platform::Ref<platform::StyledText> scoreTextMesh; // found under the bar, else as the scene sets it
    platform::Ref<platform::StyledText> timeTextMesh; // set in the scene, if at all
    platform::Vec3 scoreTextMeshOriginalScale{1, 1, 1};
    platform::ObjectRef keypad;           // "KeypadButtons"
    int lastScreenWidth = 0, lastScreenHeight = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    // At least three digits.
    void SetScore(int score);
    // "mm:ss".
    void SetTime(float timeInSeconds);
    void ZoomOutScore();

private:
    void Layout();
};
