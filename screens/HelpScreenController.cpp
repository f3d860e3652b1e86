/*
 * Lays out a scrolling help page between the world heights of the screen's top and bottom edges,
 * then waits for a key or button that leaves it. Start does all the placing once; Update and
 * HandleButtonClick only react to input. Scene objects are looked up by name, and a missing bar or
 * plane is logged while the rest is still laid out.
 */
#include "screens/HelpScreenController.h"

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
#include "platform/services/Application.h"
#include "progress/Util.h"
#include "screens/BoxExtents.h"
#include "widgets/GenericButton.h"

using namespace platform;

void HelpScreenController::Reflect(TypeBuilder<HelpScreenController>& b) {
    b.Field<&HelpScreenController::thanksDialog>();
    b.Field<&HelpScreenController::moreGamesURL>();
}

namespace {
// Moves the object in world space along y only; x and z stay as the scene set them.
void SetY(GameObject& o, float y) {
    Vec3 p = o.transform().position();
    p.y = y;
    o.transform().SetPosition(p);
}
} // namespace

void HelpScreenController::Start() {
    Util::FitAspectRatio(14, 10, nullptr);
    Engine& e = Engine::Current();
    Camera* cam = Camera::main();
    // World heights of the bottom and top pixel rows. Without a main camera both are 0, and
    // everything is placed around that height.
    const float b = cam ? cam->ScreenToWorldPoint({0, 0, 0}).y : 0;
    const float t = cam ? cam->ScreenToWorldPoint({0, static_cast<float>(Screen::height()), 0}).y : 0;
    GameObject* title = e.Find("TitlePlane");
    GameObject* bar = e.Find("ScrollingPlaneBottomBar");
    GameObject* plane = e.Find("HelpScrollingPlane");
    float g = 0;
    if (title) {
        const BoxCollider2D* box = title->GetComponent<BoxCollider2D>();
        // Half the title's height: the collider's size is unscaled, so the local scale is applied
        // here. A size of 2 at scale 1.5 gives 1.5. Without a title g stays 0 and the plane starts
        // at the top edge.
        g = (box ? box->size.y * 0.5f : 0) * title->transform().localScale().y;
        Log::Info("titleBarHeight=", g);
        SetY(*title, t - 0.5f * g);
    } else {
        Log::Warning("HelpScreenController: no TitlePlane");
    }
    if (bar) SetY(*bar, b + BoxHalfExtents(bar).y);
    else Log::Warning("HelpScreenController: no ScrollingPlaneBottomBar");
    HideBannerAd();
    if (plane) {
        // Puts the plane's upper edge at t - g. With t = 5, g = 1 and a half height of 3, the
        // centre goes to 1 and the upper edge to 4.
        SetY(*plane, t - (g + BoxHalfExtents(plane).y));
        const bool tv = Util::isTV();
        Transform& pt = plane->transform();
        for (int i = 0; i < pt.childCount(); ++i) {
            Transform* page = pt.GetChild(i);
            if (page->gameObject().tag() != "Item") continue;
            if (Transform* v = page->Find("TV")) v->gameObject().SetActive(tv);
            if (Transform* v = page->Find("NonTV")) v->gameObject().SetActive(!tv);
        }
    } else {
        Log::Warning("HelpScreenController: no HelpScrollingPlane");
    }
    if (GameObject* o = e.Find("ThanksButton")) o->SetActive(false);
    if (GameObject* o = e.Find("MoreGamesButton")) o->SetActive(false);
    if (GameObject* d = thanksDialog.Get()) {
        // Midway between the edges: t = 5 and b = -3 give 1. The dialog then stays inactive until
        // the "ThanksButton" branch shows it.
        SetY(*d, t + (b - t) * 0.5f);
        d->SetActive(false);
    }
    SetupAds();
}

void HelpScreenController::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) || Input::GetKeyDown(KeyCode::JoystickButton1) || Input::GetButtonDown("BButton") ||
        Input::GetKeyDown(KeyCode::Home) || Input::GetKeyDown(KeyCode::Menu))
        Engine::Current().LoadScene("TitleScene");
}

void HelpScreenController::HandleButtonClick(GenericButton& button) {
    const std::string& name = button.gameObject().name;
    if (name == "BackButton") {
        Engine::Current().LoadScene("TitleScene");
    } else if (name == "ThanksButton") {
        if (GameObject* d = thanksDialog.Get())
            if (auto* dialog = d->GetComponent<GenericDialogController>()) dialog->Show(true, false);
    } else if (name == "MoreGamesButton") {
        if (!moreGamesURL.empty()) Application::OpenURL(moreGamesURL);
    }
}
