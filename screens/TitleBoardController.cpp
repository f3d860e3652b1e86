/*
 * Lays out the title's corner icons and slides the board that carries them. Awake measures the
 * quit icon, and its width becomes the step of the whole row. Update starts a new layout when the
 * screen size or the top edge differs from the last one, which also covers the first frame.
 * IconRowOn works out the row on its own, because TitleScreenController needs the same numbers to
 * keep its logo clear of the icons. Help and info clicks go back to that screen, which swaps the
 * boards.
 */
#include "screens/TitleBoardController.h"

#include <vector>

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "progress/Util.h"
#include "screens/BoxExtents.h"
#include "screens/LayoutTop.h"
#include "screens/SlidingBoard.h"
#include "screens/TitleScreenController.h"
#include "widgets/DifficultyButton.h"
#include "widgets/GenericButton.h"

using namespace platform;

void TitleBoardController::Reflect(TypeBuilder<TitleBoardController>& b) {
    b.Field<&TitleBoardController::activeCamera>();
    b.Message<&TitleBoardController::Show>("Show");
    b.Message<&TitleBoardController::Hide>("Hide");
    b.Message<&TitleBoardController::ShowWithoutTween>("ShowWithoutTween");
    b.Message<&TitleBoardController::UpdateButtons>("UpdateButtons");
}

void TitleBoardController::Awake() {
    screenController = Engine::Current().FindObjectOfType<TitleScreenController>();
    moreGamesButton = Engine::Current().Find("MoreGamesButton");
    if (Transform* q = transform().Find("QuitIcon")) quitButton = &q->gameObject();
    const Vec2 he = BoxHalfExtents(quitButton.Get());
    // The two fields have different scales: the width is the full width, the height a quarter of
    // the full height. Half extents of 0.5 and 0.6 give 1 and 0.3.
    quitButtonWidth = 2 * he.x;
    quitButtonHeight = 0.5f * he.y;
}

void TitleBoardController::ShowWithoutTween() {
    SlidingBoard::Place(gameObject(), false);
    UpdateButtons();
}

void TitleBoardController::Show() {
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->menuSlidingSound);
    Tween::MoveTo(gameObject(), {0, 0, transform().position().z}, {.time = 0.25f, .ease = "easeOutElastic", .ignoreTimeScale = true});
    UpdateButtons();
}

// The last argument leaves the board active while it is out, which is why Show can move it back
// without activating it.
void TitleBoardController::Hide() { SlidingBoard::SlideOut(gameObject(), 120, 3.5f, "easeOutElastic", false); }

void TitleBoardController::UpdateButtons() {
    std::vector<DifficultyButton*> buttons;
    gameObject().GetComponentsInChildren(buttons, true);
    for (DifficultyButton* d : buttons) d->UpdateWinRate();
}

void TitleBoardController::Update() {
    if (Screen::width() != lastScreenWidth || Screen::height() != lastScreenHeight || LayoutTop() != laidOutTop)
        AdjustPosition();
}

void TitleBoardController::AdjustPosition() {
    // Recorded before the checks below, so a layout skipped for a missing object logs its warning
    // once for this size instead of on each frame.
    lastScreenWidth = Screen::width();
    lastScreenHeight = Screen::height();
    laidOutTop = LayoutTop();
    Camera* cam = activeCamera.Get();
    if (!cam) cam = Camera::main();
    GameObject* quit = quitButton.Get();
    Transform* musicT = transform().Find("MusicToggle");
    Transform* soundT = transform().Find("SoundToggle");
    if (!cam || !quit || !musicT || !soundT) {
        Log::Warning("TitleBoardController: camera, quit icon or a toggle missing, layout skipped");
        return;
    }
    const Vec3 L = cam->ScreenToWorldPoint({0, laidOutTop, 0});
    float left = L.x, topLeft = L.y - 1.5f;
    if (Util::isTV()) {
        left = L.x + 0.5f;
        topLeft = L.y - 0.5f - 1.5f;
    }
    const Vec3 bp = transform().position();
    const IconRow row = IconRowOn(*cam);
    const float qw = quitButtonWidth;
    const float m = BoxHalfExtents(&musicT->gameObject()).x;
    const float right = row.right;
    // The icons get world positions, so the board's own position is added; a layout made while the
    // board is out or still sliding then keeps them in their places on it.
    const float y = row.y + bp.y;
    const float qz = quit->transform().position().z;
    auto place = [](GameObject& o, float x, float y, float z) { o.transform().SetPosition({x, y, z}); };
    // The centres step left by one quit icon width. With right 5, a width of 1, half widths of 0.5
    // and the board at 0, quit lands at 4.5, music at 3.5, sound at 2.5, info at 1.5 and help at
    // 0.5.
    place(*quit, right - m + bp.x, y, qz);
    place(musicT->gameObject(), right - qw - m + bp.x, y, qz);
    place(soundT->gameObject(), right - 2 * qw - m + bp.x, y, qz);
    if (Transform* info = transform().Find("InfoIcon"))
        place(info->gameObject(), right - 3 * qw - BoxHalfExtents(&info->gameObject()).x + bp.x, y, qz);
    if (Transform* help = transform().Find("HelpIcon"))
        place(help->gameObject(), right - 4 * qw - BoxHalfExtents(&help->gameObject()).x + bp.x, y, qz);
    if (GameObject* g = moreGamesButton.Get()) {
        const Vec2 he = BoxHalfExtents(g);
        place(*g, left + he.x + bp.x, topLeft - he.y + bp.y, g->transform().position().z);
        g->SetActive(false);
    }
    if (Camera* main = Camera::main()) cameraOriginalPosition = main->transform().position();
}

// The result leaves out the board's own position, so it describes the row as it lies when the
// board is at the centre; AdjustPosition adds the offset itself.
TitleBoardController::IconRow TitleBoardController::IconRowOn(const Camera& cam) const {
    const float top = LayoutTop();
    const Vec3 R = cam.ScreenToWorldPoint({static_cast<float>(Screen::width()), top, 0});
    IconRow row;
    row.right = Util::isTV() ? R.x - 0.3f : R.x;
    row.y = (Util::isTV() ? R.y - 0.2f - 1.5f : R.y - 1.5f) - quitButtonHeight;
    // The help icon ends the row on the left; the icons are as tall as the quit icon (its half height is
    // twice quitButtonHeight).
    const Transform* help = transform().Find("HelpIcon");
    const Transform* music = transform().Find("MusicToggle");
    const float end = help ? BoxHalfExtents(&help->gameObject()).x : music ? BoxHalfExtents(&music->gameObject()).x : 0;
    // Matches the help icon's place in AdjustPosition: with right 5, a width of 1 and a half width
    // of 0.5, the icon's centre is at 0.5 and the row ends at 0.
    row.left = row.right - 4 * quitButtonWidth - 2 * end;
    row.bottom = row.y - 2 * quitButtonHeight;
    return row;
}

void TitleBoardController::HandleButtonClick(GenericButton& button) {
    if (TitleScreenController::isMoreAppDialogOpen) return;
    const std::string& name = button.gameObject().name;
    // The reference may be empty; help and info then do nothing, while quit still works.
    TitleScreenController* t = screenController.Get();
    if (name == "QuitIcon") {
        Log::Info("OnExitButtonClicked");
        Util::CustomApplicationQuit();
    } else if (name == "HelpIcon") {
        if (t) t->ShowHelpBoard();
    } else if (name == "InfoIcon") {
        if (t) t->ShowInfoBoard();
    }
}
