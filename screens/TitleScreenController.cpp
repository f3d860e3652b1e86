/*
 * Drives the title screen: it captions the best score, lays out the logo, buttons and icons, and
 * turns clicks, the back key and incoming messages into board swaps and scene changes. Awake looks
 * up the boards and buttons, Start resets the dialog state and shows the banner, and Update
 * repeats the layout when the screen size or top edge changes. The help and info boards trade
 * places with the title board, so showing one hides the title board and hiding one brings it back.
 * Scene changes go through LoadingScreenController::GoTo.
 */
#include "screens/TitleScreenController.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "ads/GDPRDialogController.h"
#include "audio/MusicManager.h"
#include "audio/SoundFxManager.h"
#include "dialogs/GenericDialogController.h"
#include "dialogs/PromoPopupController.h"
#include "dialogs/YesNoDialogController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/services/ActivityBridge.h"
#include "platform/services/Application.h"
#include "platform/tween/Tween.h"
#include "progress/LevelManager.h"
#include "progress/Util.h"
#include "screens/BoxExtents.h"
#include "screens/LayoutTop.h"
#include "screens/HelpBoardController.h"
#include "screens/InfoBoardController.h"
#include "screens/LoadingScreenController.h"
#include "screens/SignupScale.h"
#include "screens/TitleBoardController.h"
#include "services/GameServicesManager.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;

// TitleBoardController tests this flag too, so it blocks the clicks of both. Being static, it
// keeps its value across scene loads until TurnOffMoreAppDialogOpenFlag clears it.
bool TitleScreenController::isMoreAppDialogOpen = false;

void TitleScreenController::Reflect(TypeBuilder<TitleScreenController>& b) {
    b.Message<&TitleScreenController::ShowHelpBoard>("ShowHelpBoard");
    b.Message<&TitleScreenController::ShowInfoBoard>("ShowInfoBoard");
    b.Message<&TitleScreenController::HideHelpBoard>("HideHelpBoard");
    b.Message<&TitleScreenController::HideInfoBoard>("HideInfoBoard");
    b.Message<&TitleScreenController::GotoMainMenu>("GotoMainMenu");
    b.Message<&TitleScreenController::OnGDPRChanged>("OnGDPRChanged");
    b.Message<&TitleScreenController::YesNoDialogClosed>("YesNoDialogClosed");
    b.Message<&TitleScreenController::PromptToLoadGame>("PromptToLoadGame");
    b.Message<&TitleScreenController::OnGameServicesSignInFailed>("OnGameServicesSignInFailed");
    b.Message<&TitleScreenController::OnMoreAppsCached>("OnMoreAppsCached");
    b.Message<&TitleScreenController::OnMoreAppsOpened>("OnMoreAppsOpened");
    b.Message<&TitleScreenController::OnMoreAppsDismissed>("OnMoreAppsDismissed");
    b.Message<&TitleScreenController::TurnOffMoreAppDialogOpenFlag>("TurnOffMoreAppDialogOpenFlag");
    b.Message<&TitleScreenController::Quit>("Quit");
}

std::string TitleScreenController::HighScoreCaption(int32_t bestScore) {
    if (bestScore <= 0) return "HIGH SCORE:0";
    char buf[32];
    // Seven significant digits, with an exponent from eight digits on: 1234567 prints as it is,
    // 12345678 as 1.234568E+07. The longest result fits the buffer easily.
    std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(static_cast<float>(bestScore)));
    return std::string("HIGH SCORE:") + buf;
}

void TitleScreenController::Awake() {
    Log::Info("TitleScreenController::Awake");
    Engine& e = Engine::Current();
    loginGameServiceButton = e.Find("LoginGameServiceButton");
    leaderboardButton = e.Find("LeaderboardButton");
    achievementButton = e.Find("AchievementButton");
    // The chosen card set is read back from the preferences, so the choice outlasts the run; with
    // none saved the name is empty.
    LevelManager::cardSetName = Preferences::GetString("selectedCardSetName", "");
    // A board that the scene lacks leaves its reference empty, so the methods below test Get()
    // before they use one.
    infoBoardController = e.FindObjectOfType<InfoBoardController>();
    helpBoardController = e.FindObjectOfType<HelpBoardController>();
    titleBoardController = e.FindObjectOfType<TitleBoardController>();
}

void TitleScreenController::Start() {
    BaseStart();
    yesNoDialogController = Engine::Current().FindObjectOfType<YesNoDialogController>();
    if (YesNoDialogController* yn = yesNoDialogController.Get()) yn->SlideToHide();
    // Both records are static and may still hold what the last scene left. A leftover true would
    // make Update ignore the back key.
    GenericDialogController::isDialogVisible = false;
    GenericDialogController::currentlyVisibleDialog = {};
    guiScaleVector = SignupScale(*this);
    const std::string caption = HighScoreCaption(LevelManager::GetBestScore(1));
    Log::Info("TitleScreenController caption=", caption);
    if (GameObject* t = Engine::Current().Find("HighScoreText")) {
        if (auto* text = t->GetComponent<TextRenderer>()) text->SetText(caption);
    } else {
        Log::Warning("TitleScreenController: no HighScoreText");
    }
    if (MusicManager* music = MusicManager::GetInstance()) music->SwapToDefaultMusic();
    ShowBannerAd(true);
}

// Rests on the boards' active flags, so a board counts as shown from its activation until it is
// deactivated, wherever it is in its slide. A missing board counts as hidden.
bool TitleScreenController::BoardShown() const {
    const HelpBoardController* h = helpBoardController.Get();
    const InfoBoardController* i = infoBoardController.Get();
    return (h && h->gameObject().activeSelf()) || (i && i->gameObject().activeSelf());
}

void TitleScreenController::Update() {
    // A back press that a dialog has already used in this frame must not also leave the app, hence
    // the test beside the two visibility flags.
    if (Input::GetKeyDown(KeyCode::Escape) && !GenericDialogController::BackTakenThisFrame() &&
        !GenericDialogController::isDialogVisible && !GDPRDialogController::isVisible) {
        // Back over the help or info board returns to the title board; over the title it leaves.
        if (BoardShown()) GotoMainMenu();
        else Util::CustomApplicationQuit();
    }
    if (Screen::width() != lastScreenWidth || Screen::height() != lastScreenHeight ||
        LayoutTop() != laidOutTop)
        AdjustPosition();
}

namespace {
// An axis passed as empty keeps its current value, so Place(o, {}, y) moves the object only
// vertically. A null object is ignored, which lets callers pass the result of a failed lookup.
void Place(GameObject* o, std::optional<float> x, std::optional<float> y, std::optional<float> z = {}) {
    if (!o) return;
    Vec3 p = o->transform().position();
    if (x) p.x = *x;
    if (y) p.y = *y;
    if (z) p.z = *z;
    o->transform().SetPosition(p);
}
} // namespace

void TitleScreenController::AdjustPosition() {
    // Stored before the camera lookup, so a scene without a GUICamera logs its warning once per
    // size change and not on each frame.
    lastScreenWidth = Screen::width();
    lastScreenHeight = Screen::height();
    laidOutTop = LayoutTop();
    guiScaleVector = SignupScale(*this);
    Engine& e = Engine::Current();
    GameObject* guiCameraObject = e.Find("GUICamera");
    Camera* cam = guiCameraObject ? guiCameraObject->GetComponent<Camera>() : nullptr;
    if (!cam) {
        Log::Warning("TitleScreenController: no GUICamera, layout skipped");
        return;
    }
    // The camera is fitted before the corner points are read, since those are taken through the
    // same camera.
    Util::FitAspectRatio(15, 10, cam);
    if (MusicManager* music = MusicManager::GetInstance()) music->SwapToDefaultMusic();
    const float w = static_cast<float>(Screen::width());
    // B is the bottom left corner in world units. L and R are the top corners, taken at the
    // layout's top edge so that what hangs from them stays below a top banner.
    const Vec3 B = cam->ScreenToWorldPoint({0, 0, 0});
    Vec3 L = cam->ScreenToWorldPoint({0, laidOutTop, 0});
    Vec3 R = cam->ScreenToWorldPoint({w, laidOutTop, 0});
    // On a TV the top corners move inwards, away from the edge of the picture. B stays as it is,
    // so the items along the bottom keep to the view's edge.
    if (Util::isTV()) {
        L.x += 0.5f;
        L.y -= 0.5f;
        R.x -= 0.3f;
        R.y -= 0.2f;
    }
    // Kept for OnGameServicesSignInFailed and hidden until then; the reference is taken first so
    // that the inactive object can still be reached.
    if (GameObject* d = e.Find("CantLoginToGameServiceslDialog")) {
        cantLoginToGameServiceslDialog = d;
        d->SetActive(false);
    }
    GameObject* titlePlane = e.Find("TitlePlane");
    GameObject* buttonsPlane = e.Find("ButtonsPlane");
    GameObject* bottomPlane = e.Find("BottomPlane");
    GameObject* quitIcon = e.Find("QuitIcon");
    GameObject* helpIcon = e.Find("HelpIcon");
    GameObject* musicToggle = e.Find("MusicToggle");
    GameObject* soundToggle = e.Find("SoundToggle");
    const float th = BoxHalfExtents(titlePlane).y;
    // A narrow view (a phone held upright) has no room for the logo beside the board's icon row
    // along the top: the logo and the buttons start below the row instead.
    float top = L.y;
    if (const TitleBoardController* board = titleBoardController.Get(); board && titlePlane) {
        // With a row from 0 to 5 whose bottom is at 2.6, a logo reaching to x 3 would overlap it,
        // so top becomes 2.4. In a wide view where the row starts at 6, top stays at the view's
        // upper edge.
        const TitleBoardController::IconRow row = board->IconRowOn(*cam);
        const float logoRight = titlePlane->transform().position().x + BoxHalfExtents(titlePlane).x;
        if (row.left < logoRight) top = row.bottom - 0.2f;
    }
    // Positions are centres, so the logo goes down by its half height to touch top. With top 5 and
    // a half height of 1, its centre is 4 and its lower edge 3.
    if (titlePlane) Place(titlePlane, {}, top - th);
    else Log::Warning("TitleScreenController: no TitlePlane");
    // Also measured in logo half heights: with the same numbers the plane goes to 2.9, just under
    // the logo's lower edge at 3.
    if (buttonsPlane) Place(buttonsPlane, {}, top - 2.1f * th);
    else Log::Warning("TitleScreenController: no ButtonsPlane");
    if (bottomPlane) Place(bottomPlane, {}, B.y);
    else Log::Warning("TitleScreenController: no BottomPlane");
    // The two bottom corner buttons take over this depth; without a bottom plane they go to 0.
    const float bottomZ = bottomPlane ? bottomPlane->transform().position().z : 0;
    signupButton = e.Find("SignupButton");
    if (GameObject* s = signupButton.Get()) {
        const Vec2 he = BoxHalfExtents(s);
        // Moved in by its half extents, so the button touches the right and bottom edges without
        // leaving the view.
        Place(s, R.x - he.x, B.y + he.y, bottomZ);
        s->SetActive(false);
    }
    moreGamesButton = e.Find("MoreGamesButton");
    if (GameObject* m = moreGamesButton.Get()) {
        const Vec2 he = BoxHalfExtents(m);
        Place(m, B.x + he.x, B.y + he.y, bottomZ);
        // Stays hidden until OnMoreAppsCached reports that there is something to open.
        m->SetActive(false);
    }
    // The four icons are placed from one another's sizes, so they move together or not at all.
    if (quitIcon && helpIcon && musicToggle && soundToggle) {
        const Vec2 q = BoxHalfExtents(quitIcon), hp = BoxHalfExtents(helpIcon), mt = BoxHalfExtents(musicToggle),
                   st = BoxHalfExtents(soundToggle);
        // The centre ends up 3.7 half heights below the top corner: with R.y 5 and a half height
        // of 0.6, that is 2.78.
        const float Q = R.y - q.y - 2.7f * q.y;
        const float qz = quitIcon->transform().position().z;
        Place(quitIcon, R.x - q.x, Q);
        const float helpX = L.x + hp.x;
        Place(helpIcon, helpX, R.y - hp.y - 2.7f * q.y);
        // The half widths are added so that the icons touch without overlapping: with L.x at -5
        // and half widths of 0.5, help is centred at -4.5 and music at -3.5.
        const float musicX = helpX + hp.x + mt.x;
        Place(musicToggle, musicX, Q, qz);
        Place(soundToggle, musicX + mt.x + st.y, Q, qz);
    } else {
        Log::Warning("TitleScreenController: a corner icon is missing, icons left in place");
    }
    Log::Info("Titlscreen step4");
    Log::Info("Titlscreen step5");
    Log::Info("disabling gameservices related buttons");
    // Hidden first, and then ShowGameServiceButtons turns on what applies. The other order would
    // hide the buttons it had just shown; without a services manager they simply stay off.
    for (ObjectRef* b : {&loginGameServiceButton, &achievementButton, &leaderboardButton})
        if (GameObject* o = b->Get()) o->SetActive(false);
    ShowGameServiceButtons();
    StartSequence(GetPromo("novaraider", "true", "android"));
}

// The surviving services manager takes this scene's buttons and shows those its sign-in state allows.
void TitleScreenController::ShowGameServiceButtons() {
    GameServicesManager* m = GameServicesManager::GetInstance();
    if (!m) return;
    // Handed over before the availability test, so the manager holds this scene's buttons even if
    // the service is not available yet.
    m->loginGameServiceButton = loginGameServiceButton;
    m->leaderboardButton = leaderboardButton;
    m->achievementButton = achievementButton;
    if (!m->IsAvailable()) return;
    // The login button and the other two exclude each other: signed out shows login, signed in
    // shows the leaderboard and achievements.
    const bool in = m->IsSignedIn();
    if (GameObject* o = loginGameServiceButton.Get()) o->SetActive(!in);
    if (GameObject* o = leaderboardButton.Get()) o->SetActive(in);
    if (GameObject* o = achievementButton.Get()) o->SetActive(in);
}

// More than a query: it may clear isSignupPopUpOpen before answering. The flag is kept while the
// window is wanted or while a CloseSignupPopupFlag call is pending, so in both cases clicks stay
// blocked.
bool TitleScreenController::IgnoresClicks() {
    // The title draws no sign-up window of its own once the window is gone: a flag left set must
    // not leave every button dead.
    if (isSignupPopUpOpen && !shouldShowSignupPopUp && !IsInvoking("CloseSignupPopupFlag")) isSignupPopUpOpen = false;
    return isMoreAppDialogOpen || isSignupPopUpOpen;
}

void TitleScreenController::HandleButtonClick(GenericButton& button) {
    const std::string name = button.gameObject().name;
    Log::Info("TitleScreenCOntroller::HandleButtonClick button.name=", name);
    // This one test covers all the buttons below, so a new branch needs no check of its own for
    // the more-apps dialog or the sign-up window.
    if (IgnoresClicks()) return;
    Log::Info("TitleScreenCOntroller::HandleButtonClick button.name=", name, " leaderboardButton=",
              leaderboardButton.Get() ? leaderboardButton.Get()->name : std::string("null"));
    if (name == "PlayButton") {
        if (GDPRDialogController::isVisible) return;
        // With no level unlocked and level 1 not beaten, level 1 becomes the current one.
        // Otherwise levelNo keeps its value. This is settled before the scene change is requested.
        if (LevelManager::GetLastUnlockedLevelNumber() <= 0 && !LevelManager::IsBeaten(1)) LevelManager::levelNo = 1;
        LoadingScreenController::GoTo("LevelSelectScene");
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->buttonClickSound);
    } else if (name == "HelpButton" || name == "HelpIcon") {
        ShowHelpBoard();
    } else if (name == "QuitButton" || name == "QuitIcon") {
        Log::Info("QUitButton clicked");
        Util::CustomApplicationQuit();
    } else if (name == "SignupButton") {
        // The two flags go up together: the first says that the window is wanted, the second
        // blocks clicks. IgnoresClicks relies on the first to tell when the second is out of date.
        shouldShowSignupPopUp = true;
        isSignupPopUpOpen = true;
    } else if (name == "LoginGameServiceButton") {
        if (GameServicesManager* m = GameServicesManager::GetInstance()) m->OnLoginButtonClicked();
    } else if (name == "LeaderboardButton") {
        if (GameServicesManager* m = GameServicesManager::GetInstance()) m->OnLeaderboardButtonClicked();
    } else if (name == "AchievementButton") {
        if (GameServicesManager* m = GameServicesManager::GetInstance()) m->OnAchievementButtonClicked();
    }
}

// Moves the key and pad focus to the named button under the board. Falls back to the screen's own
// activeButton when the board is null, has no such child or the child is no GenericButton; if that
// is empty too, the focus stays where it is.
void TitleScreenController::FocusBoardButton(Component* board, const char* name) {
    ButtonController* nav = GetComponent<ButtonController>();
    if (!nav) return;
    GenericButton* target = nullptr;
    if (board)
        if (Transform* t = board->transform().Find(name)) target = t->gameObject().GetComponent<GenericButton>();
    if (!target) target = activeButton.Get();
    if (target) nav->SetActiveButton(target);
}

void TitleScreenController::ShowHelpBoard() {
    if (TitleBoardController* t = titleBoardController.Get()) t->Hide();
    if (HelpBoardController* h = helpBoardController.Get()) {
        h->Show();
        // Without this the focus would remain on a button of the title board that has just slid
        // away.
        FocusBoardButton(h, "HomeButton");
    }
}

void TitleScreenController::ShowInfoBoard() {
    if (TitleBoardController* t = titleBoardController.Get()) t->Hide();
    if (InfoBoardController* i = infoBoardController.Get()) {
        i->Show();
        FocusBoardButton(i, "HomeButton");
    } else {
        Log::Warning("TitleScreenController: no info board");
    }
}

void TitleScreenController::HideInfoBoard() {
    if (InfoBoardController* i = infoBoardController.Get()) i->Hide();
    if (TitleBoardController* t = titleBoardController.Get()) t->Show();
}

void TitleScreenController::HideHelpBoard() {
    if (HelpBoardController* h = helpBoardController.Get()) h->Hide();
    if (TitleBoardController* t = titleBoardController.Get()) t->Show();
}

// Hides both boards without asking which one is up, so it serves help and info alike. The title
// board's Show runs more than once on the way, each time towards the same centre position.
void TitleScreenController::GotoMainMenu() {
    HideInfoBoard();
    HideHelpBoard();
    if (TitleBoardController* t = titleBoardController.Get()) t->Show();
    // With no board given, the name is not used and the focus returns to the screen's
    // activeButton.
    FocusBoardButton(nullptr, "");
}

void TitleScreenController::OnPromoImageLoaded(const PromoImage& texture) {
    Log::Info("OnPromoImageLoaded");
    GameObject* popup = Engine::Current().Find("PromoPopup");
    if (!popup) return;
    if (auto* p = popup->GetComponent<PromoPopupController>()) {
        // The link is set before the image, so the popup already has its target when the picture
        // arrives.
        p->promoURL = promoURL;
        p->SetPromoImage(texture);
    }
    Vec3 pos = popup->transform().position();
    // Starts below the bottom position, out of which the tween then lifts it.
    pos.y = bottomPosition.y - kPromoStartBelow;
    popup->transform().SetPosition(pos);
    const SpriteRenderer* sprite = popup->GetComponent<SpriteRenderer>();
    const float half = sprite ? sprite->bounds().extents.y : 0;
    // Ends with the lower edge on the bottom position: with that at -5 and a half height of 1, the
    // centre stops at -4. Without a sprite the half height is 0 and the centre itself stops there.
    Tween::MoveTo(*popup, {pos.x, bottomPosition.y + half, pos.z}, {.time = kPromoRiseSeconds, .ease = "easeInOutExpo"});
}

// The order matters: the present ads are disposed of and the banner hidden before SetupAds starts
// over, and the banner is shown last so that it belongs to the new setup.
void TitleScreenController::OnGDPRChanged(std::string) {
    DisposeAllAds();
    HideBannerAd();
    SetupAds();
    ShowBannerAd(true);
}

void TitleScreenController::PromptToLoadGame() {
    // The answer comes back through YesNoDialogClosed, which picks the next scene.
    if (YesNoDialogController* yn = yesNoDialogController.Get()) yn->Show(true, false, kLoadGameQuestion);
}

void TitleScreenController::YesNoDialogClosed() {
    const YesNoDialogController* yn = yesNoDialogController.Get();
    // A missing dialog counts as a No, so the player still gets to the level selection.
    LoadingScreenController::GoTo(yn && yn->isYes ? "GameScene" : "LevelSelectScene");
}

void TitleScreenController::OnGameServicesSignInFailed() {
    GameObject* d = cantLoginToGameServiceslDialog.Get();
    if (!d) return;
    d->SetActive(true);
    // Failures can come in a row, and the punch lasts six seconds. Stopping the running one first
    // keeps two tweens from working on the same scale.
    Tween::Stop(*d);
    Tween::PunchScale(*d, {0.3f, 0.3f, 0.3f}, {.time = 6.0f});
}

void TitleScreenController::OnMoreAppsCached(std::string) {
    Log::Info("OnMoreAppsCached");
    if (GameObject* m = moreGamesButton.Get()) m->SetActive(true);
}

void TitleScreenController::OnMoreAppsOpened(std::string) {
    Log::Info("OnMoreAppsOpened");
    isMoreAppDialogOpen = true;
}

void TitleScreenController::OnMoreAppsDismissed(std::string) {
    Log::Info("OnMoreAppsDismissed");
    // The flag falls after a delay, so clicks that arrive just after the dialog closes are still
    // ignored. The method is called by name, so the string must match the one registered in
    // Reflect.
    Invoke("TurnOffMoreAppDialogOpenFlag", kMoreAppsFlagDelay);
}

void TitleScreenController::TurnOffMoreAppDialogOpenFlag() { isMoreAppDialogOpen = false; }

void TitleScreenController::Quit() {
    // The preferences first: nothing runs after the process ends.
    Preferences::Save();
    // Where the bridge is available, the task leaves the foreground before the quit request, while
    // the app is still running to ask for it.
    if (ActivityBridge::Available()) ActivityBridge::MoveTaskToBack(true);
    Application::Quit();
}
