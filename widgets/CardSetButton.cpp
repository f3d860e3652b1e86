/*
 * Counts presses, keeps a "Selected" overlay and starts the board scene for the chosen set.
 * Pointer and key presses both go through RubberButton, and the scene change waits for
 * DoneZoomOut.
 */
#include "widgets/CardSetButton.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "progress/LevelManager.h"
#include "widgets/LevelLauncher.h"

using namespace platform;

void CardSetButton::Reflect(TypeBuilder<CardSetButton>& b) {
    b.Field<&CardSetButton::clickCount>().Message<&CardSetButton::DoneZoomOut>("DoneZoomOut");
}

void CardSetButton::Start() {
    RubberButton::Start();
    isLocked = true;
    // The child is optional: without it the handle stays empty, and Select still records the set
    // name.
    if (Transform* t = transform().Find("Selected")) {
        selectedStateLayer = &t->gameObject();
        t->gameObject().SetActive(false);
    }
}

void CardSetButton::OnMouseDown() {
    ++clickCount;
    RubberButton::OnMouseDown();
}

void CardSetButton::HandleKeyDownFromNonTouch() {
    ++clickCount;
    RubberButton::HandleKeyDownFromNonTouch();
}

void CardSetButton::Select() {
    if (GameObject* o = selectedStateLayer.Get()) o->SetActive(true);
    LevelManager::cardSetName = gameObject().name;
}

void CardSetButton::Unselect() {
    if (GameObject* o = selectedStateLayer.Get()) o->SetActive(false);
}

void CardSetButton::DoneZoomOut() {
    Log::Info("LevelButton::DoneZoomOut LevelManager.levelNo=", LevelManager::levelNo);
    // Written before GoTo, so the name is in place when the launch begins, even if Select was
    // never called.
    LevelManager::cardSetName = gameObject().name;
    LevelLauncher::GoTo(LevelManager::boardName);
}
