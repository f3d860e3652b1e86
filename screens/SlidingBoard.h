#pragma once
// The slide shared by the boards of the title and game screens: in to the centre, out by an offset,
// both on real time so a paused game still moves them.
#include "platform/GameObject.h"

namespace SlidingBoard {
// Activates the board, plays the sliding sound and moves it to (0, 0, its z).
void SlideIn(platform::GameObject& board, float seconds, const char* ease);
// Deactivates the board and moves it to (0, its y + dy, its z).
void SlideOut(platform::GameObject& board, float dy, float seconds, const char* ease, bool deactivate = true);
// Activates the board and places it at (0, 0, its z) at once.
void Place(platform::GameObject& board, bool activate = true);
} // namespace SlidingBoard
