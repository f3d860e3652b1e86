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
    const float w = static_cast<float>(Screen::width());
    const Vec3 L = cam->ScreenToWorldPoint({0, laidOutTop, 0});
    const Vec3 R = cam->ScreenToWorldPoint({w, laidOutTop, 0});
    float left = L.x, right = R.x, top = R.y - 1.5f, topLeft = L.y - 1.5f;
    if (Util::isTV()) {
        left = L.x + 0.5f;
        right = R.x - 0.3f;
        top = R.y - 0.2f - 1.5f;
        topLeft = L.y - 0.5f - 1.5f;
    }
    const Vec3 bp = transform().position();
    const float qw = quitButtonWidth, qh = quitButtonHeight;
    const float m = BoxHalfExtents(&musicT->gameObject()).x;
    const float y = top - qh + bp.y;
    const float qz = quit->transform().position().z;
    auto place = [](GameObject& o, float x, float y, float z) { o.transform().SetPosition({x, y, z}); };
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

void TitleBoardController::HandleButtonClick(GenericButton& button) {
    if (TitleScreenController::isMoreAppDialogOpen) return;
    const std::string& name = button.gameObject().name;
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
