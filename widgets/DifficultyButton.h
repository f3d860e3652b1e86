#pragma once
// Shows the stored record of one level: games played and the win rate.
#include "widgets/GenericButton.h"

class DifficultyButton : public GenericButton {
    NR_COMPONENT(DifficultyButton, GenericButton)
public:
    int difficultyLevel = 0;

    void UpdateWinRate();
};
