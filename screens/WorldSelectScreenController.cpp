/*
 * Runs the paged level selection. Awake places the bars and the plane and takes the dialogs, Start
 * counts the pages and sets up the buttons, and Update lets the plane follow the keyboard focus.
 * The page arrows and the focus both end in ShowPage, which steers the SwipingPlane. Pages count
 * from 1 in activePageNumber but from 0 in the plane's items, so each crossing between the two
 * adds or takes off one. The video callbacks switch a flag shared with WorldButton, and a
 * successful reward adds coins and reports them in messageDialog.
 */
#include "screens/WorldSelectScreenController.h"

#include <algorithm>
#include <cmath>

#include "audio/MusicManager.h"
#include "audio/SoundFxManager.h"
#include "dialogs/GenericDialogController.h"
#include "dialogs/YesNoDialogController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/render/Camera.h"
#include "progress/LevelManager.h"
#include "progress/Util.h"
#include "screens/LoadingScreenController.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"
#include "widgets/ScrollingPlane.h"
#include "widgets/SwipingPlane.h"

using namespace platform;

void WorldSelectScreenController::Reflect(TypeBuilder<WorldSelectScreenController>& b) {
    b.Field<&WorldSelectScreenController::cantPlayLevelDialog>()
        .Field<&WorldSelectScreenController::activePageNumber>()
        .Message<&WorldSelectScreenController::CantPlayLevelDialogClosed>("CantPlayLevelDialogClosed")
        .Message<&WorldSelectScreenController::YesNoDialogClosed>("YesNoDialogClosed")
        .Message<&WorldSelectScreenController::CoinsEarnedDialogClosed>("CoinsEarnedDialogClosed")
        .Message<&WorldSelectScreenController::ShowMessageDialog>("ShowMessageDialog")
        .Message<&WorldSelectScreenController::OnCountingCompleted>("OnCountingCompleted")
        .Message<&WorldSelectScreenController::PromptToWatchVideo>("PromptToWatchVideo")
        .Message<&WorldSelectScreenController::OnVideoStarted>("OnVideoStarted")
        .Message<&WorldSelectScreenController::OnVideoFinished>("OnVideoFinished");
}

namespace {
constexpr const char* kPlane = "WorldScrollingPlane";
constexpr const char* kTopBar = "WorldScrollingPlaneTopBar";
constexpr const char* kBottomBar = "WorldScrollingPlaneBottomBar";

GameObject* RequiredWorldObject(const char* name) {
    GameObject* o = Engine::Current().Find(name);
    if (!o) Log::Warning("WorldSelectScreenController: no ", name, " in the scene");
    return o;
}
// An object without a collider gives default bounds instead of a null, so callers can calculate
// with the result unchecked.
Bounds2D WorldBoxBounds(const GameObject& o) {
    auto* box = o.GetComponent<BoxCollider2D>();
    return box ? box->bounds() : Bounds2D{};
}
void SetWorldY(GameObject& o, float y) {
    Vec3 p = o.transform().position();
    o.transform().SetPosition({p.x, y, p.z});
}
} // namespace

void WorldSelectScreenController::Awake() {
    BaseAwake();
    Engine& engine = Engine::Current();
    headerText = engine.Find("HeaderText");
    GameObject* plane = RequiredWorldObject(kPlane);
    if (plane) worldScrollingPanel = plane->GetComponent<ScrollingPlane>();
    GameObject* top = RequiredWorldObject(kTopBar);
    worldScrollingPanelTopBar = top;
    if (GameObject* bottom = RequiredWorldObject(kBottomBar)) {
        // Raised by half its height so that the bar's lower edge meets the screen's: an edge at -5
        // and a half height of 0.5 give -4.5.
        SetWorldY(*bottom, bottomPosition.y + WorldBoxBounds(*bottom).extents().y);
        // TV and NonTV are alternatives: touch detection switches one on and the other off.
        if (Transform* tv = bottom->transform().Find("TV")) tv->gameObject().SetActive(!Util::isTouchDetected);
        if (Transform* nonTv = bottom->transform().Find("NonTV")) nonTv->gameObject().SetActive(Util::isTouchDetected);
    }
    if (top) SetWorldY(*top, topPosition.y);
    // The dialogs hide (deactivate) themselves before their first frame, and look-ups see active
    // objects only: taken here, while every object of the scene is still active.
    if (YesNoDialogController* yesNo = engine.FindObjectOfType<YesNoDialogController>()) yesNoDialogController = yesNo;
    if (GameObject* message = engine.Find("MessageDialog"))
        if (auto* dialog = message->GetComponent<GenericDialogController>()) messageDialog = dialog;
    if (plane && top) {
        float topBarHeight = WorldBoxBounds(*top).size().y;
        Log::Info("topBarHalfHeight=", topBarHeight, " scrollingPanelHalfHeight=", WorldBoxBounds(*plane).extents().y);
        // The plane starts one full bar height below the top edge: a top of 5 and a bar 1.2 high
        // put it at 3.8.
        SetWorldY(*plane, topPosition.y - topBarHeight);
    }
}

void WorldSelectScreenController::Start() {
    BaseStart();
    // Once the flag is set, the music is left as it is on entering this screen.
    if (!MusicManager::mAudioHasBegin)
        if (MusicManager* music = MusicManager::GetInstance()) music->SwapToDefaultMusic();
    // The static outlives the scene, so a number from an earlier visit is dropped here.
    LevelManager::clickedLevelButtonNumber = -1;
    Engine& engine = Engine::Current();
    // A second try, for when Awake found no dialog; a reference taken there is kept, since the
    // dialog may be inactive by now.
    if (!yesNoDialogController)
        if (YesNoDialogController* yesNo = engine.FindObjectOfType<YesNoDialogController>()) yesNoDialogController = yesNo;
    if (YesNoDialogController* yesNo = yesNoDialogController.Get()) yesNo->SlideToHide();
    // The max keeps a camera height of 0 from becoming the divisor.
    if (Camera* cam = Camera::main())
        Log::Info("aspect=", static_cast<float>(cam->pixelWidth()) / static_cast<float>(std::max(1, cam->pixelHeight())));
    // Static dialog state survives a scene change, so a dialog from the previous scene must not
    // count as open here.
    GenericDialogController::isDialogVisible = false;
    GenericDialogController::currentlyVisibleDialog = nullptr;

    pageCount = 0;
    // The whole range is tried, so a gap in the numbering doesn't end the count: Anchor1, Anchor2
    // and Anchor4, all tagged "Item", make three pages. The total is the upper limit for
    // NextButton.
    for (int i = 1; i <= kMaxAnchors; ++i)
        if (GameObject* anchor = engine.Find("Anchor" + std::to_string(i)); anchor && anchor->tag() == "Item") {
            Log::Info("FOund ANchor", i, " tagged ", anchor->tag());
            ++pageCount;
        }
    if (!messageDialog)
        if (GameObject* message = engine.Find("MessageDialog")) messageDialog = message->GetComponent<GenericDialogController>();
    if (GenericDialogController* dialog = messageDialog.Get()) dialog->SlideToHide();
    std::vector<GameObject*> found;
    engine.FindGameObjectsWithTag("LevelButton", found);
    levelButtons.assign(found.begin(), found.end());
    GameObject* plane = engine.Find(kPlane);
    if (plane) swipingPlane = plane->GetComponent<SwipingPlane>();
    // Set on the WorldButton class itself, so one assignment serves all the level buttons.
    WorldButton::cantPlayLevelDialog = cantPlayLevelDialog;

    ActivateButtonController();
    if (ButtonController* nav = buttonController.Get()) {
        if (plane) nav->AddButtons(plane);
        if (GenericButton* b = activeButton.Get()) nav->SetActiveButton(b);
    }
    ShowLevelSelectSectionAds();
}

// The counter is static, so it carries over from one visit to the next. Visits 1 to 3 only count,
// and visit 4 asks for the ad and starts again from 0. Once kAlwaysAdLevel is unlocked, every
// visit asks and the counter stays at 0.
void WorldSelectScreenController::ShowLevelSelectSectionAds() {
    ++numberOfTimesThisScreenHasBeenVisited;
    if (numberOfTimesThisScreenHasBeenVisited == kVisitsPerAd || LevelManager::IsUnlocked(kAlwaysAdLevel)) {
        numberOfTimesThisScreenHasBeenVisited = 0;
        ShowInterstitial();
    }
    HideBannerAd();
}

void WorldSelectScreenController::Update() {
    FollowFocus();
    // The header is hidden while the plane is scrolled above its top position and comes back when
    // it returns.
    if (GameObject* header = headerText.Get())
        if (ScrollingPlane* plane = worldScrollingPanel.Get())
            header->SetActive(!(plane->transform().position().y > plane->v3TopPos.y));
    // An Escape that a dialog has used in this frame must not leave the screen as well. Home and
    // Menu have no such check and leave at once.
    if ((Input::GetKeyDown(KeyCode::Escape) && !GenericDialogController::BackTakenThisFrame()) ||
        Input::GetKeyDown(KeyCode::Home) || Input::GetKeyDown(KeyCode::Menu))
        LoadingScreenController::GoTo("TitleScene");
}

void WorldSelectScreenController::HandleButtonClick(GenericButton& button) {
    const std::string& name = button.gameObject().name;
    if (name == "ClosePictureInfoDialogButton") {
        if (ScrollingPlane* plane = worldScrollingPanel.Get()) plane->gameObject().SetActive(true);
        if (GameObject* top = worldScrollingPanelTopBar.Get()) top->SetActive(true);
    } else if (name == "BackButton" || name == "HomeButton") {
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->buttonClickSound);
        LoadingScreenController::GoTo("TitleScene");
    } else if (name == "NextButton" || name == "PrevButton") {
        int current = swipingPlane ? swipingPlane->currentItemIndex : 0;
        // The index counts from 0 and the page from 1, so the next page is index + 2 and the
        // previous one is the index itself. At index 1 (page 2) of 3 pages, Next gives 3 and Prev
        // gives 1. At the last page Next stays at pageCount, and at the first Prev stays at 1.
        int page = name == "NextButton" ? std::min(current + 2, pageCount) : (current >= 2 ? current : 1);
        activePageNumber = page;
        GotoPage(page);
        button.Unhighlight();
    }
}

void WorldSelectScreenController::GotoPage(int pageNumber) {
    Log::Info("GotoPage ", pageNumber);
    activePageNumber = pageNumber;
    // The page arrows are what mouse and TV-remote players page with: the plane goes to the page.
    ShowPage(pageNumber - 1);
}

// Takes an index from 0. A missing plane or item, or a page that is already the target, changes
// nothing, so repeated requests don't start the move again.
void WorldSelectScreenController::ShowPage(int itemIndex) {
    SwipingPlane* plane = swipingPlane.Get();
    GameObject* item = plane ? plane->GetItemAtIndex(itemIndex) : nullptr;
    if (!item || plane->targetItemIndex == itemIndex) return;
    plane->targetItemIndex = itemIndex;
    plane->focusToItem(item);
}

// Called each frame, but acts only when the focus has changed, and not at all on touch devices.
void WorldSelectScreenController::FollowFocus() {
    ButtonController* nav = buttonController.Get();
    SwipingPlane* plane = swipingPlane.Get();
    if (!nav || !plane || Util::isTouchDetected) return;
    GenericButton* focus = nav->activeButton.Get();
    if (!focus || focus == lastFocus.Get()) return;
    // Remembered before the level button test, so that going from a level button to Back and then
    // to the same level button counts as a change again.
    lastFocus = focus;
    if (!focus->GetComponent<WorldButton>()) return;
    // Off the back button: Enter is the focused level's, not the back button's.
    plane->isPageNavActive = false;
    if (GameObject* home = Engine::Current().Find("HomeButton"))
        if (auto* b = home->GetComponent<GenericButton>()) b->Unhighlight();
    // The button's page is the item nearest to it in local x, which needs buttons and items to be
    // measured from the same origin. With items at 0, 10 and 20, a button at 12 is 12, 2 and 8
    // away, so index 1 wins and the page is 2. On a tie the lower index stays.
    float x = focus->transform().localPosition().x;
    int best = -1;
    float bestDistance = 0;
    for (int i = 0; i < plane->ItemCount(); ++i) {
        float d = std::fabs(plane->GetItemAtIndex(i)->transform().localPosition().x - x);
        if (best < 0 || d < bestDistance) best = i, bestDistance = d;
    }
    if (best >= 0) ShowPage(best);
    activePageNumber = best + 1;
}

// A level button's object is named by its bare number, "7" for level 7. The result is null if no
// such object is found or it has no GenericButton.
GenericButton* WorldSelectScreenController::GetLevelButton(int levelNumber) const {
    GameObject* o = Engine::Current().Find(std::to_string(levelNumber));
    return o ? o->GetComponent<GenericButton>() : nullptr;
}

// Each page starts from a base of 0, 10 or 20, and pages other than 1 and 2 share the last. On
// page 2, Left and Up give 16, Right gives 20 and Down gives 11.
int WorldSelectScreenController::FocusTarget(int page, Move move) {
    int base = page == 1 ? 0 : page == 2 ? 10 : 20;
    switch (move) {
    case Move::Left:
    case Move::Up: return base + 6;
    case Move::Right: return base + 10;
    case Move::Down: return base + 1;
    }
    return base + 1;
}

// Handles moves from the back and home buttons only. True means that the target button exists; the
// focus itself moves only if there is a button controller.
bool WorldSelectScreenController::MoveFocus(GenericButton& from, Move move) {
    const std::string& name = from.gameObject().name;
    if (name != "BackButton" && name != "HomeButton") return false;
    int target = FocusTarget(activePageNumber, move);
    GenericButton* to = GetLevelButton(target);
    // Past the last level (the third page's right move names "30"): no such button, no move.
    if (!to) {
        Log::Info("WorldSelectScreenController: no level button ", target, " to move the focus to");
        return false;
    }
    if (ButtonController* nav = buttonController.Get()) nav->SetActiveButton(to);
    return true;
}

bool WorldSelectScreenController::HandleTabbingLeft(GenericButton& b) { return MoveFocus(b, Move::Left); }
bool WorldSelectScreenController::HandleTabbingRight(GenericButton& b) { return MoveFocus(b, Move::Right); }
bool WorldSelectScreenController::HandleTabbingUp(GenericButton& b) { return MoveFocus(b, Move::Up); }
bool WorldSelectScreenController::HandleTabbingDown(GenericButton& b) { return MoveFocus(b, Move::Down); }

void WorldSelectScreenController::PromptToWatchVideo() {
    if (YesNoDialogController* d = yesNoDialogController.Get()) {
        d->SetText(kVideoQuestion);
        d->Show(true, false);
    }
}

void WorldSelectScreenController::OnVideoStarted() {
    Log::Info("On Video Started");
    // This writes WorldButton's own flag through the reference, so the level buttons stay blocked
    // until OnVideoFinished.
    isVideoPlaying = true;
}

// The flag is cleared whether or not an ad was shown, or the level buttons would go on ignoring
// presses. No coins are given here; that is left to OnV4VCResult.
void WorldSelectScreenController::OnVideoFinished(bool adWasShown) {
    Log::Info("On Video Finished, and Ad was shown: ", adWasShown ? "True" : "False");
    isVideoPlaying = false;
}

void WorldSelectScreenController::OnV4VCResult(bool success, const std::string& name, int amount) {
    if (!success) {
        Log::Warning("V4VC FAILED!");
        return;
    }
    Log::Info("V4VC SUCCESS: name = ", name, ", amount = ", amount);
    // The coins are added before the dialog is looked up, so a missing dialog costs only the
    // message. The amount is the one reported with the result, not the figure in kVideoQuestion.
    LevelManager::AddCoins(amount);
    if (GenericDialogController* d = messageDialog.Get()) {
        d->SetText("You received " + std::to_string(amount) + " carrots");
        d->Show(true, false);
    }
}
