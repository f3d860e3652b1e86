/*
 * Drives a level button from its look to the launch of its level. Start takes the level number
 * from the object's name and sets the lock, check mark, price and best score from the stored
 * progress. A press runs through ZoomIn to a delayed DoneZoomOut, which launches the level, sells
 * it for carrots or shows the dialog with the reason for refusal. Both launching paths store the
 * number in LevelManager::levelNo before the delayed LaunchLevel. The dialog reference and the
 * video flag are static, so all level buttons share them.
 */
#include "widgets/WorldButton.h"

#include <charconv>

#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Transform.h"
#include "platform/anim/Animator.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/StyledText.h"
#include "platform/render/TextMesh.h"
#include "platform/tween/Tween.h"
#include "progress/LevelManager.h"
#include "widgets/LevelLauncher.h"
#include "widgets/ScrollingPlane.h"

using namespace platform;

// Invoke and the highlight tween in this file find their targets by these message names, so a
// renamed method needs its string changed here and at the call.
void WorldButton::Reflect(TypeBuilder<WorldButton>& b) {
    b.Field<&WorldButton::levelNo>()
        .Field<&WorldButton::clickCount>()
        .Message<&WorldButton::ZoomIn>("ZoomIn")
        .Message<&WorldButton::ZoomOut>("ZoomOut")
        .Message<&WorldButton::DoneZoomOut>("DoneZoomOut")
        .Message<&WorldButton::LaunchLevel>("LaunchLevel")
        .Message<&WorldButton::PlayUnlockSequence>("PlayUnlockSequence")
        .Message<&WorldButton::HighlightTweenOnUpdateCallBack>("HighlightTweenOnUpdateCallBack");
}

namespace {
GameObject* WorldButtonChild(const Component& c, std::string_view name) {
    Transform* t = c.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}
} // namespace

// "12" gives 12. "12a" gives 0 because parsing stops before the end, and an empty or overflowing
// name gives 0 through the error code. A minus sign is accepted, so "-3" gives -3 and callers must
// still check the range.
int WorldButton::ParseLevelNo(const std::string& name) {
    int value = 0;
    const char* end = name.data() + name.size();
    auto [ptr, ec] = std::from_chars(name.data(), end, value);
    return ec == std::errc() && ptr == end ? value : 0;
}

std::string WorldButton::NeedCarrotsText(int coins) {
    return "Need " + std::to_string(coins) + " carrots to unlock.\n\nPlay earlier levels\nto get more carrots.";
}

// The unlock particles are stopped and switched off here, then kept by reference so that
// PlayUnlockSequence can switch them on again.
void WorldButton::Awake() {
    RubberButton::Awake();
    highlighter = WorldButtonChild(*this, "Highlighter");
    if (ParticleSystem* ps = gameObject().GetComponentInChildren<ParticleSystem>(true)) {
        ps->Stop();
        ps->gameObject().SetActive(false);
        unlockingSequenceParticleSystem = ps;
    }
}

void WorldButton::Start() {
    RubberButton::Start();
    // Overwrites any levelNo loaded through the reflected field: the object's name decides.
    levelNo = ParseLevelNo(gameObject().name);
    if (GameObject* text = WorldButtonChild(*this, "Text")) {
        std::string label = std::to_string(levelNo);
        if (auto* mesh = text->GetComponent<TextMesh>()) {
            textMesh = mesh;
            mesh->SetText(label);
        }
        if (auto* styled = gameObject().GetComponentInChildren<StyledText>(true)) {
            textETM = styled;
            styled->SetText(label);
        }
    }
    // Level 1 is open whatever the stored progress says, so a fresh start has something to play.
    isLocked = levelNo != 1 && !LevelManager::IsUnlocked(levelNo);
    if (GameObject* lock = WorldButtonChild(*this, "LockIcon")) lock->SetActive(isLocked);
    if (!LevelManager::IsBeaten(levelNo))
        if (GameObject* check = WorldButtonChild(*this, "CheckIcon")) check->SetActive(false);
    ShowPriceAndBest();
}

// Optional labels of the world screen's look: the carrot price on a locked level, the best score on
// a beaten one.
void WorldButton::ShowPriceAndBest() {
    auto label = [this](const char* name, bool shown, const std::string& text) {
        if (GameObject* o = WorldButtonChild(*this, name)) {
            o->SetActive(shown);
            if (auto* mesh = o->GetComponentInChildren<TextMesh>(true)) mesh->SetText(text);
        }
    };
    // Guards the table index: level 1 reads entry 0, and a number outside 1 to kLevelCount shows
    // no price.
    bool inTable = levelNo >= 1 && levelNo <= LevelManager::kLevelCount;
    int price = inTable ? LevelManager::levelCoinsRequirement[static_cast<size_t>(levelNo - 1)] : 0;
    label("PriceText", isLocked && inTable, std::to_string(price));
    int best = LevelManager::GetBestScore(levelNo);
    label("BestText", !isLocked && LevelManager::IsBeaten(levelNo) && best > 0, std::to_string(best));
}

// Calls GenericButton's handler directly, past RubberButton, and drops the down state at once;
// ZoomIn shows it later.
void WorldButton::OnMouseDown() {
    if (isVideoPlaying) return;
    GenericButton::OnMouseDown();
    HideDownState();
}

void WorldButton::OnMouseUp() {
    if (isVideoPlaying) return;
    RubberButton::OnMouseUp();
}

// Starts from the current alpha, so a reversal midway doesn't jump: at alpha 0.4 the tween runs
// from 40 to the new percent. The old tween is stopped first so that two don't write the alpha
// together.
void WorldButton::TweenHighlighterTo(float percent) {
    Tween::Stop(gameObject());
    Tween::ValueTo(gameObject(), highlighterAlpha * 100, percent,
                   {.time = kHighlightSeconds, .ease = "easeOutQuad", .onUpdate = "HighlightTweenOnUpdateCallBack"});
}

void WorldButton::Highlight() {
    if (GameObject* h = highlighter.Get()) h->SetActive(true);
    TweenHighlighterTo(100);
}

// Fades to alpha 0 but leaves the highlighter object active.
void WorldButton::Unhighlight() { TweenHighlighterTo(0); }

void WorldButton::HighlightTweenOnUpdateCallBack(float value) {
    highlighterAlpha = value / 100;
    if (GameObject* h = highlighter.Get())
        if (auto* sprite = h->GetComponent<SpriteRenderer>()) sprite->color = Color{1, 1, 1, highlighterAlpha};
}

// The down state is held for kDownStateSeconds, and the timer rather than a zoom animation then
// calls DoneZoomOut.
void WorldButton::ZoomIn() {
    ShowDownState();
    if (GameObject* h = highlighter.Get()) h->SetActive(true);
    Invoke("DoneZoomOut", kDownStateSeconds);
}

void WorldButton::DoneZoomOut() {
    ++clickCount;
    if (levelNo < 1 || levelNo > LevelManager::kLevelCount) {
        Log::Warning("WorldButton::DoneZoomOut: ", gameObject().name, " is not a level number; nothing to launch");
        HideDownState();
        return;
    }
    // The count is raised before this test, so the sixth activation is the first to pass it.
    if (clickCount > kFreeUnlockPresses || !isLocked) {
        LevelManager::levelNo = levelNo;
        if (clickCount > kFreeUnlockPresses) {
            // Opening level 4 this way marks levels 1 to 3 unlocked and beaten, while level 4
            // itself becomes unlocked but not beaten.
            for (int n = 1; n < levelNo; ++n) {
                LevelManager::SetUnlocked(n);
                LevelManager::SetBeaten(n);
            }
            LevelManager::SetUnlocked(levelNo);
        }
        // Stores the plane's height under its scroll key before the scene changes.
        if (GameObject* plane = Engine::Current().Find("WorldScrollingPlane"))
            if (plane->GetComponent<ScrollingPlane>())
                Preferences::SetFloat(ScrollingPlane::kScrollKey, plane->transform().position().y);
        Invoke("LaunchLevel", kLaunchSeconds);
        return;
    }
    GameObject* dialog = cantPlayLevelDialog.Get();
    Log::Info("cantPlayLevelDialog=", dialog ? dialog->name : std::string("null"));
    // Purchase and refusal both lie below, so without a dialog a locked level goes no further.
    if (!dialog) return;
    LevelManager::clickedLevelButtonNumber = levelNo;
    HideDownState();
    // Checked before the price, so no carrots are taken while the previous level is unbeaten.
    if (!LevelManager::IsPreviousLevelBeaten(levelNo)) {
        ShowCantPlay(kPreviousNotBeatenText);
        return;
    }
    int k = LevelManager::levelCoinsRequirement[static_cast<size_t>(levelNo - 1)];
    // An exact match is enough: a price of 30 is met by 30 carrots.
    if (LevelManager::GetAvailableCoins() >= k) {
        LevelManager::RemoveCoins(k);
        PlayUnlockSequence();
    } else {
        ShowCantPlay(NeedCarrotsText(k));
    }
}

// The dialog lives above the widgets and takes its text by the named message "ShowText"; a hidden
// dialog's object is inactive and would take no message, so it is switched on first.
void WorldButton::ShowCantPlay(const std::string& text) {
    if (GameObject* dialog = cantPlayLevelDialog.Get()) {
        dialog->SetActive(true);
        dialog->SendMessage("ShowText", text);
    }
}

// Takes no carrots itself; DoneZoomOut removes them before calling.
void WorldButton::PlayUnlockSequence() {
    // The bought level is the one launched below: without this the game would open on whatever level
    // was chosen before (level 1 on a fresh start).
    LevelManager::levelNo = levelNo;
    Preferences::SetInt("level" + std::to_string(levelNo) + "isUnlocked", 1);
    Preferences::SetInt("lastUnlockedLevelNumber", levelNo);
    if (GameObject* lock = WorldButtonChild(*this, "LockIcon"))
        if (auto* animator = lock->GetComponent<Animator>()) animator->SetBool("locked", false);
    // Must precede ShowPriceAndBest, which would otherwise keep the price visible.
    isLocked = false;
    ShowPriceAndBest();
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(sfx->worldUnlockSound);
    if (ParticleSystem* ps = unlockingSequenceParticleSystem.Get()) {
        ps->gameObject().SetActive(true);
        ps->Play();
    }
    // Waits longer than a normal launch, leaving time for the sound and particles.
    Invoke("LaunchLevel", kUnlockLaunchSeconds);
}

void WorldButton::LaunchLevel() { LevelLauncher::GoTo("GameScene"); }
