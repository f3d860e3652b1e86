/*
 * Moves boards by tween or at once, always to x 0 and with their z kept, so their depth order
 * stays the same.
 */
#include "screens/SlidingBoard.h"

#include "audio/SoundFxManager.h"
#include "platform/Transform.h"
#include "platform/tween/Tween.h"

using namespace platform;

namespace SlidingBoard {

void SlideIn(GameObject& board, float seconds, const char* ease) {
    board.SetActive(true);
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->menuSlidingSound);
    Tween::MoveTo(board, {0, 0, board.transform().position().z}, {.time = seconds, .ease = ease, .ignoreTimeScale = true});
}

void SlideOut(GameObject& board, float dy, float seconds, const char* ease, bool deactivate) {
    if (deactivate) board.SetActive(false);
    // The end point is measured from where the board is now: with a dy of 120, a board at y 0 goes
    // to 120, and one at 30 goes to 150.
    const Vec3 p = board.transform().position();
    Tween::MoveTo(board, {0, p.y + dy, p.z}, {.time = seconds, .ease = ease, .ignoreTimeScale = true});
}

void Place(GameObject& board, bool activate) {
    if (activate) board.SetActive(true);
    board.transform().SetPosition({0, 0, board.transform().position().z});
}

} // namespace SlidingBoard
