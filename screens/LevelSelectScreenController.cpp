/*
 * Lays out a scrolling list of buttons and handles the ways back out of it. The work sits in
 * static functions that take the screen, the object names and the visit counter as arguments, so
 * another list screen can use them without deriving from this class. Start clears the shared
 * dialog state and then calls LayOut; Update and HandleButtonClick pass straight on to the shared
 * back handling.
 */
#include "screens/LevelSelectScreenController.h"

#include "dialogs/GenericDialogController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "progress/Util.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;

void LevelSelectScreenController::Reflect(TypeBuilder<LevelSelectScreenController>& b) {
    b.Field<&LevelSelectScreenController::cantPlayLevelDialog>();
}

namespace {
GameObject* RequiredListObject(const std::string& name) {
    GameObject* o = Engine::Current().Find(name);
    if (!o) Log::Warning("LevelSelectScreenController: no ", name, " in the scene");
    return o;
}
// Half the height of the collider's world bounds, or 0 without a collider, in which case the
// object is placed by its centre alone.
float ListHalfHeight(const GameObject& o) {
    auto* box = o.GetComponent<BoxCollider2D>();
    return box ? box->bounds().extents().y : 0;
}
void SetListY(GameObject& o, float y) {
    Vec3 p = o.transform().position();
    o.transform().SetPosition({p.x, y, p.z});
}
} // namespace

GameObject* LevelSelectScreenController::LayOut(ScreenController& screen, const ListNames& names, int32_t& visits,
                                                const ObjectRef& dialog) {
    Camera* cam = Camera::main();
    Util::FitAspectRatio(14, 10, cam);
    float b = 0, t = 0;
    if (cam) {
        b = cam->ScreenToWorldPoint({0, 0, 0}).y;
        t = cam->ScreenToWorldPoint({0, static_cast<float>(Screen::height()), 0}).y;
    }
    if (GameObject* bottom = RequiredListObject(names.bottomBar)) SetListY(*bottom, b + ListHalfHeight(*bottom));
    GameObject* top = RequiredListObject(names.topBar);
    GameObject* plane = RequiredListObject(names.plane);
    // The top bar is centred on the screen's upper edge, so just its lower half reaches into view.
    if (top) SetListY(*top, t);
    if (top && plane) {
        Log::Info("topBarHeight=", ListHalfHeight(*top), " scrollingPanelHeight=", ListHalfHeight(*plane));
        // Joins the plane's upper edge to the bar's lower edge. With t = 5, a bar half height of 1
        // and a plane half height of 3, the plane's centre goes to 1 and its upper edge to 4. If
        // either object is missing, the plane stays where the scene put it.
        SetListY(*plane, t - (ListHalfHeight(*top) + ListHalfHeight(*plane)));
    }
    if (GameObject* d = dialog.Get()) {
        SetListY(*d, t + (b - t) * 0.5f);
        d->SetActive(false);
    } else {
        Log::Warning("LevelSelectScreenController: no cantPlayLevelDialog");
    }
    screen.HideBannerAd();
    // A reference to the caller's own counter, so each list screen can keep a separate count.
    ++visits;
    screen.ActivateButtonController();
    ButtonController* nav = screen.buttonController.Get();
    if (!nav) Log::Warning("LevelSelectScreenController: no button controller on ", screen.gameObject().name);
    Transform* list = plane ? plane->transform().Find("Level Buttons") : nullptr;
    if (plane && !list) Log::Warning("LevelSelectScreenController: no Level Buttons under ", names.plane);
    if (nav && list) {
        nav->AddButtons(&list->gameObject());
        // The list's buttons are added first, so the navigator already has them when the active
        // one is set.
        if (GenericButton* active = screen.activeButton.Get()) nav->SetActiveButton(active);
    }
    return plane;
}

void LevelSelectScreenController::HandleBackKeys() {
    // The else keeps this to one scene request per frame: if Escape and Home go down together, the
    // world screen wins.
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1) || Input::GetButtonDown("BButton"))
        Engine::Current().LoadScene("WorldSelectScene");
    else if (Input::GetKeyDown(KeyCode::Home) || Input::GetKeyDown(KeyCode::Menu))
        Engine::Current().LoadScene("TitleScene");
}

void LevelSelectScreenController::HandleBackButton(const GenericButton& button) {
    if (button.gameObject().name == "BackButton") Engine::Current().LoadScene("WorldSelectScene");
}

void LevelSelectScreenController::Start() {
    // These are static and outlive a scene change, so they are reset here; otherwise a dialog left
    // open in the previous scene would still count as visible.
    GenericDialogController::isDialogVisible = false;
    GenericDialogController::currentlyVisibleDialog = nullptr;
    LayOut(*this, {"LevelScrollingPlaneBottomBar", "LevelScrollingPlaneTopBar", "LevelScrollingPlane"},
           numberOfTimesThisScreenHasBeenVisited, cantPlayLevelDialog);
}

void LevelSelectScreenController::Update() { HandleBackKeys(); }

void LevelSelectScreenController::HandleButtonClick(GenericButton& button) { HandleBackButton(button); }
