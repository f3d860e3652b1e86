/*
 * Pages a row of items sideways from two kinds of input. A drag moves the plane directly, its
 * release only stores the swipe's length, and the next Update turns that into a target index; keys
 * and stick choose the index in HandleNonTouchInput. Both paths end in focusToItem, which tweens
 * the plane, moves the highlight and shows or hides the previous and next buttons. While
 * isTweening is set, further sideways key steps are held off.
 */
#include "widgets/SwipingPlane.h"

#include <algorithm>
#include <cmath>

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/tween/Tween.h"
#include "progress/Util.h"
#include "widgets/DialogVisibility.h"
#include "widgets/GenericButton.h"
#include "widgets/WorldButton.h"

using namespace platform;

void SwipingPlane::Reflect(TypeBuilder<SwipingPlane>& b) {
    b.Field<&SwipingPlane::isTouchDetected>()
        .Field<&SwipingPlane::isPageNavActive>()
        .Field<&SwipingPlane::currentItemIndex>()
        .Field<&SwipingPlane::targetItemIndex>()
        .Message<&SwipingPlane::OnDoneTweening>("OnDoneTweening")
        .Message<&SwipingPlane::UnsetTweenFlag>("UnsetTweenFlag");
}

namespace {
GameObject* PlaneChild(const GameObject& o, std::string_view name) {
    Transform* t = o.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}
void SetPlaneButtonActive(const ObjectRef& ref, bool on) {
    if (GameObject* o = ref.Get()) o->SetActive(on);
}
} // namespace

void SwipingPlane::Awake() {
    previousButton = Engine::Current().Find("PrevButton");
    nextButton = Engine::Current().Find("NextButton");
    for (int i = 0; i < transform().childCount(); ++i) {
        GameObject& child = transform().GetChild(i)->gameObject();
        // The child order is provisional; Start sorts the list.
        if (child.tag() == "Item") itemList.emplace_back(&child);
    }
}

void SwipingPlane::Start() {
    PassThroughPlane::Start();
    if (GameObject* home = Engine::Current().Find("HomeButton")) backButton = home->GetComponent<GenericButton>();
    // Handles whose objects are gone must be dropped first, because the comparison and the loop
    // below dereference each one unchecked.
    std::erase_if(itemList, [](const ObjectRef& r) { return !r.Get(); });
    // Ordering by x makes a higher index mean further right, which the swipe and key steps rely
    // on. Items at the same x keep their child order.
    std::stable_sort(itemList.begin(), itemList.end(), [](const ObjectRef& a, const ObjectRef& b) {
        return a.Get()->transform().position().x < b.Get()->transform().position().x;
    });
    if (Camera* cam = Camera::main()) {
        topLeftPosition = cam->ScreenToWorldPoint({0, 0, 0});
        topRightPosition = cam->ScreenToWorldPoint({static_cast<float>(Screen::width()), 0, 0});
    }
    // The distance between the left and right screen edges, thus the full width of the view;
    // Update measures swipes as fractions of it.
    halfScreenDistance = topRightPosition.x - topLeftPosition.x;
    for (const ObjectRef& item : itemList)
        if (GameObject* h = PlaneChild(*item.Get(), "Highlighter")) h->SetActive(false);
    Camera* cam = Camera::main();
    Log::Info("Camera.main.pixelHeight=", cam ? cam->pixelHeight() : 0, " Screen.height=", Screen::height());
}

void SwipingPlane::OnMouseDown() {
    Log::Info("SwipingPlane::OnMouseDown");
    bTranslating = false;
    v3StartPos = v3LastPos = HitPoint();
    fStartTime = Time::time();
    Tween::Stop(gameObject());
}

void SwipingPlane::OnMouseDrag() {
    float x = HitPoint().x;
    // The plane stays put until the pointer is more than 0.5 from the press, yet v3LastPos.x
    // advances all the same. Drags from 0 to 0.4 and then to 0.7 therefore move it by 0.3, with no
    // jump to catch up.
    if (std::fabs(x - v3StartPos.x) > kDragDeadZone) transform().Translate({x - v3LastPos.x, 0, 0});
    v3LastPos.x = x;
}

void SwipingPlane::OnMouseUp() {
    Log::Info("SwipingPlane::OnMouseUp");
    // The length runs from the press to the last drag, as the release point itself is not read.
    v3Delta = v3LastPos - v3StartPos;
    mousePosDiff = v3Delta.x;
    // A press without sideways movement asks for no snap.
    if (mousePosDiff != 0) bTranslating = true;
}

void SwipingPlane::Update() {
    // Runs before the check below, so that keys work while no swipe is waiting.
    HandleNonTouchInput();
    if (!bTranslating) return;
    // Cleared ahead of the early return further down, so one release is handled once.
    bTranslating = false;
    float d = mousePosDiff, w = halfScreenDistance;
    Log::Info("mousePosDiff=", d, " halfScreenDistance=", w);
    auto step = [&](int n) {
        if (d < 0) {
            targetItemIndex += n;
            Log::Info("index incereasing");
        } else {
            targetItemIndex -= n;
            Log::Info("index decereasing");
        }
    };
    // The two steps add up. With a width of 16 the limits are 2 and 12: a swipe of 1.5 keeps the
    // index, 3 moves it by one and 13 by 1 + 3 = 4. A swipe to the left, with negative d, raises
    // the index.
    if (std::fabs(d) > kOneItemFraction * w) step(1);
    if (std::fabs(d) > kFourItemsFraction * w) step(3);
    // Has to come before the clamp, whose upper bound would be -1 for an empty list, below its
    // lower bound.
    if (itemList.empty()) {
        Log::Warning("SwipingPlane: no items to snap to");
        targetItemIndex = 0;
        return;
    }
    // With 6 items, a long swipe from index 4 asks for 8 and gets 5.
    targetItemIndex = std::clamp(targetItemIndex, 0, ItemCount() - 1);
    // Makes the indices differ, so focusToItem does not take its early exit and a short swipe
    // still brings the plane back to its item.
    currentItemIndex = -1;
    Log::Info("targetItemIndex=", targetItemIndex);
    focusToItem(GetItemAtIndex(targetItemIndex));
}

// The sign is reversed because the plane moves left to show an item on its right. A local x of 12
// with a scale of 2 gives -6; a scale of 0 skips the division and gives -12.
float SwipingPlane::SnapX(const GameObject& target) {
    const Transform& t = target.transform();
    float sx = t.localScale().x;
    return sx != 0 ? -(t.localPosition().x / sx) : -t.localPosition().x;
}

// Callers set targetItemIndex first and pass the item at that index: the index decides about the
// early exit and the buttons, the object about the position and the highlight.
void SwipingPlane::focusToItem(GameObject* target) {
    if (!target) return;
    Log::Info("SwipingPlane currentItemIndex=", currentItemIndex, " going to targetItemIndex=", targetItemIndex);
    Log::Info("SwipingPlane target=", target->name, " currentItemIndex=", currentItemIndex);
    int count = ItemCount();
    // Already on this item, so only the buttons are brought up to date.
    if (currentItemIndex == targetItemIndex) {
        SetPlaneButtonActive(nextButton, currentItemIndex < count - 1);
        SetPlaneButtonActive(previousButton, targetItemIndex > 0);
        return;
    }
    Log::Info("SwipingPlane currentItemIndex=", currentItemIndex, " going to targetItemIndex=", targetItemIndex);
    Tween::Stop(gameObject());
    isTweening = true;
    // Limited to the x axis, so the zeros for y and z are not applied.
    Tween::MoveTo(gameObject(), {SnapX(*target), 0, 0},
                  {.time = kSnapSeconds, .ease = "easeOutBack", .axes = Axes::X, .onComplete = "OnDoneTweening"});
    for (int i = 0; i < count; ++i) {
        GameObject* item = itemList[static_cast<size_t>(i)].Get();
        if (!item) continue;
        GameObject* h = PlaneChild(*item, "Highlighter");
        if (item == target) {
            if (h) h->SetActive(true);
            // Set at once rather than at the tween's end, so the next key step counts from the new
            // item.
            currentItemIndex = i;
        } else if (h) {
            h->SetActive(false);
        }
    }
    SetPlaneButtonActive(nextButton, targetItemIndex < count - 1);
    SetPlaneButtonActive(previousButton, targetItemIndex > 0);
    Log::Info("SwipingPlane DONE");
    // Frees the keys 0.8 s into a tween of 1.2 s, and does so without depending on the tween's
    // completion, since a press may stop it.
    Invoke("UnsetTweenFlag", kTweenFlagSeconds);
}

void SwipingPlane::OnDoneTweening() {
    isTweening = false;
    currentItemIndex = targetItemIndex;
}

void SwipingPlane::UnsetTweenFlag() {
    isTweening = false;
    currentItemIndex = targetItemIndex;
}

void SwipingPlane::UnhighlightAll() {
    for (const ObjectRef& item : itemList)
        if (GameObject* o = item.Get())
            if (GameObject* h = PlaneChild(*o, "Highlighter")) h->SetActive(false);
}

GameObject* SwipingPlane::GetItemAtIndex(int i) const {
    if (i < 0 || i >= ItemCount()) return nullptr;
    return itemList[static_cast<size_t>(i)].Get();
}

void SwipingPlane::PlayNavSound() const {
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->joystickNavSound);
}

void SwipingPlane::HandleNonTouchInput() {
    // While touch is in use, keys and stick are ignored; the flag remembers this for the first
    // frame after it.
    if (Util::isTouchDetected) {
        isTouchDetected = true;
        return;
    }
    // Runs once on the change from touch to keys, as the flag is cleared right after.
    if (isTouchDetected) UnhighlightAll();
    isTouchDetected = false;

    float h = Input::GetAxis("Horizontal"), v = Input::GetAxis("Vertical");
    // Not used for the steps below: a stick held sideways is slowed by isTweening instead, and
    // steps again once that clears.
    isDirectionalButtonHeldDown = (h > 0 && previousXAxisValue > 0) || (h < 0 && previousXAxisValue < 0);
    // The raw value is kept for the next frame's comparison. If the zeroed v were stored instead,
    // a stick held up or down would count as a new push every second frame.
    float rawV = v;
    if ((v > 0 && previousYAxisValue > 0) || (v < 0 && previousYAxisValue < 0)) v = 0;
    previousXAxisValue = h;
    previousYAxisValue = rawV;

    GenericButton* back = backButton.Get();
    // Up and down do the same thing: they switch the focus between the items and the back button.
    if ((v != 0 || Input::GetKeyDown(KeyCode::UpArrow) || Input::GetKeyDown(KeyCode::DownArrow)) && back) {
        isPageNavActive = !isPageNavActive;
        if (!isPageNavActive) back->Unhighlight();
        else back->Highlight();
        PlayNavSound();
    }
    if (!isTweening && !itemList.empty()) {
        if (h < 0 || Input::GetKeyDown(KeyCode::LeftArrow)) {
            isPageNavActive = false;
            if (back) back->Unhighlight();
            Log::Info("Left arrow");
            // With nothing focused, -1 - 1 = -2 becomes 0, the first item.
            targetItemIndex = std::max(currentItemIndex - 1, 0);
            focusToItem(GetItemAtIndex(targetItemIndex));
            PlayNavSound();
        } else if (h > 0 || Input::GetKeyDown(KeyCode::RightArrow)) {
            isPageNavActive = false;
            if (back) back->Unhighlight();
            Log::Info("RightArrow");
            targetItemIndex = currentItemIndex + 1;
            if (targetItemIndex > ItemCount() - 1) targetItemIndex = ItemCount() - 1;
            // From no focused item, -1 + 1 = 0 is raised to 1, the second item. In a list of one,
            // the lookup then gives null, with no move and no sound.
            if (targetItemIndex <= 0) targetItemIndex = 1;
            if (GameObject* item = GetItemAtIndex(targetItemIndex)) {
                focusToItem(item);
                PlayNavSound();
            }
        }
    }
    bool enter = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::KeypadEnter) ||
                 Input::GetKeyDown(KeyCode::JoystickButton0);
    // Confirms the back button or the focused item, whichever has the focus, but not under an open
    // dialog.
    if (enter && !DialogVisibility::isDialogVisible) {
        if (isPageNavActive) {
            if (back) back->HandleKeyDownFromNonTouch();
        } else if (GameObject* item = GetItemAtIndex(currentItemIndex)) {
            if (WorldButton* button = item->GetComponent<WorldButton>()) button->HandleKeyDownFromNonTouch();
        }
    }
}
