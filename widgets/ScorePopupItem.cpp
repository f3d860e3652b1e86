/*
 * Shows a score through a chain of delayed steps. BringItForward sets the text and schedules
 * ZoomIn, which schedules ZoomOut, which destroys the object. The static delay is shared by all
 * popups and spaces out their starts.
 */
#include "widgets/ScorePopupItem.h"

#include <string>

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"

using namespace platform;

float ScorePopupItem::delay = 0;

void ScorePopupItem::Reflect(TypeBuilder<ScorePopupItem>& b) {
    b.Field<&ScorePopupItem::myTextMesh>()
        .Field<&ScorePopupItem::myShadowTextMeshLeft>()
        .Field<&ScorePopupItem::myShadowTextMeshRight>()
        .Message<&ScorePopupItem::ZoomIn>("ZoomIn")
        .Message<&ScorePopupItem::ZoomOut>("ZoomOut");
}

void ScorePopupItem::Start() {
    delay = kStagger;
    // Zero width and height keep the popup unseen until ZoomIn grows it.
    transform().SetLocalScale({0, 0, 1});
}

void ScorePopupItem::BringItForward(int score) {
    const std::string text = std::to_string(score);
    for (const auto* mesh : {&myTextMesh, &myShadowTextMeshLeft, &myShadowTextMeshRight})
        if (TextMesh* m = mesh->Get()) m->SetText(text);
    Invoke("ZoomIn", delay);
    // From a delay of 0.05, three calls in a row start at 0.05, 0.10 and 0.15 s.
    delay += kStagger;
}

void ScorePopupItem::ZoomIn() {
    if (SoundFxManager* sound = SoundFxManager::GetInstance()) sound->Play(sound->scoreSound);
    Tween::ScaleTo(gameObject(), {1, 1, 1}, {.time = 0.3f});
    Tween::MoveBy(gameObject(), {0, 1.05f, 0}, {.time = 1.0f});
    Invoke("ZoomOut", 0.3f);
}

void ScorePopupItem::ZoomOut() {
    Tween::ScaleTo(gameObject(), {0, 0, 0}, {.time = 0.5f});
    // Comes 0.5 s after ZoomIn (0.3 + 0.2), before the 1 s rise has run its full time.
    Engine::Current().Destroy(&gameObject(), 0.2f);
}
