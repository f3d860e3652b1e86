#pragma once
// A score that pops up: it grows in, rises, shrinks away and removes itself. Popups brought forward
// together appear 0.05 s apart (a stagger shared by all of them).
#include "platform/Component.h"
#include "platform/render/TextMesh.h"

class ScorePopupItem : public platform::Component {
    NR_COMPONENT(ScorePopupItem, platform::Component)
public:
    static constexpr float kStagger = 0.05f;
    static float delay;

    platform::Ref<platform::TextMesh> myTextMesh;
    platform::Ref<platform::TextMesh> myShadowTextMeshLeft, myShadowTextMeshRight; // optional

    void Start() override;
    static void ResetDelay() { delay = 0; }
    void BringItForward(int score);
    void ZoomIn();
    void ZoomOut();
};
