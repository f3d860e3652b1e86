#pragma once
// A card-set button: its activation records the set by its object name and goes on to the board
// scene the level store names, through the loading screen.
#include <vector>

#include "platform/Handle.h"
#include "widgets/RubberButton.h"

class CardSetButton : public RubberButton {
    NR_COMPONENT(CardSetButton, RubberButton)
public:
    bool isLocked = false;
    int clickCount = 0;
    platform::ObjectRef selectedStateLayer;
    static inline platform::ObjectRef cantPlayLevelDialog;
    std::vector<platform::ObjectRef> starsArrayList, starsOffArrayList;

    void Start() override;
    void OnMouseDown() override;
    void HandleKeyDownFromNonTouch() override;
    void DoneZoomOut() override;
    void Select();
    void Unselect();
};
