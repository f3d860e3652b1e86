/*
 * Drives the end-of-level dialog from score counting to the choice of the next scene.
 * StartCounting stores the scores and calls OnCountingCompleted with no sender, which starts the
 * total's counter; the call that names that counter as sender leads to Reveal, which shows the
 * buttons and lets clicks through. Start must come before StartCounting, because it looks up the
 * counters. Closed-event listeners sit in one static list shared by every dialog of this type,
 * each tied to its owner's object by a token.
 */
#include "dialogs/EndLevelDialogController.h"

#include <algorithm>

#include "audio/SoundFxManager.h"
#include "dialogs/DialogClosedSubscription.h"
#include "dialogs/EndStarScript.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/StyledText.h"
#include "progress/LevelManager.h"
#include "widgets/LevelLauncher.h"
#include "widgets/ButtonController.h"
#include "widgets/CountingText.h"
#include "widgets/GenericButton.h"

using namespace platform;

void EndLevelDialogController::Reflect(TypeBuilder<EndLevelDialogController>& b) {
    b.Field<&EndLevelDialogController::scoreTextField>()
        .Field<&EndLevelDialogController::savedFoodScoreTextField>()
        .Field<&EndLevelDialogController::totalScoreTextField>()
        .Field<&EndLevelDialogController::particleSystem>()
        .Field<&EndLevelDialogController::numOfStarsEarned>()
        .Field<&EndLevelDialogController::endDingAudioClip>()
        .Message<&EndLevelDialogController::OnCountingCompleted>("OnCountingCompleted")
        .Message<&EndLevelDialogController::ShowStars>("ShowStars")
        .Message<&EndLevelDialogController::onShowingAnimationCompleted>("onShowingAnimationCompleted");
}

namespace {
GameObject* DialogChild(const Component& c, std::string_view name) {
    Transform* t = c.transform().Find(name);
    return t ? &t->gameObject() : nullptr;
}
void SetDialogPartActive(const ObjectRef& ref, bool on) {
    if (GameObject* o = ref.Get()) o->SetActive(on);
}
// Gives null for an index past the end, an empty reference or an object without the script, so the
// lit and unlit lists may differ in length.
EndStarScript* StarAt(const std::vector<ObjectRef>& list, size_t i) {
    GameObject* o = i < list.size() ? list[i].Get() : nullptr;
    return o ? o->GetComponent<EndStarScript>() : nullptr;
}
} // namespace

void EndLevelDialogController::SubscribeDialogClosed(Component& owner, const EndLevelDialogControllerEvent& listener) {
    // Tokens start at 1, so the default 0 in DialogClosedSubscription matches no entry.
    // Subscribing the same listener twice makes two entries, and it is then called twice.
    uint64_t token = nextToken++;
    subscribers.push_back({listener, token});
    owner.gameObject().AddComponent<DialogClosedSubscription>()->token = token;
}

void EndLevelDialogController::UnsubscribeDialogClosed(const EndLevelDialogControllerEvent& listener) {
    // Searches from the back, so the latest of several equal subscriptions goes first. A reverse
    // iterator's base points one past its element, hence the std::next before erase. The helper
    // component stays on the owner, and its later drop by token finds nothing.
    for (auto it = subscribers.rbegin(); it != subscribers.rend(); ++it)
        if (it->listener == listener) {
            subscribers.erase(std::next(it).base());
            return;
        }
}

void EndLevelDialogController::DropSubscription(uint64_t token) {
    std::erase_if(subscribers, [token](const Subscription& s) { return s.token == token; });
}

void EndLevelDialogController::RaiseDialogClosed() {
    // A listener may subscribe or leave while it is told: each still-subscribed one of the snapshot runs.
    std::vector<Subscription> snapshot = subscribers;
    for (const Subscription& s : snapshot) {
        // Matching by token tells equal listeners apart. A listener added during this round is not
        // in the snapshot and first hears the next raise.
        bool still = std::any_of(subscribers.begin(), subscribers.end(),
                                 [&](const Subscription& t) { return t.token == s.token; });
        if (still) s.listener();
    }
}

void EndLevelDialogController::Awake() {
    // A child named "Particle" that has a particle system replaces the one set in the scene.
    if (GameObject* particle = DialogChild(*this, "Particle"))
        if (ParticleSystem* ps = particle->GetComponent<ParticleSystem>()) particleSystem = ps;
    if (ParticleSystem* ps = particleSystem.Get()) {
        // Leaves the burst emptied, not emitting and inactive, so nothing shows until Reveal turns
        // each part on again.
        ps->Stop(true, ParticleStopBehavior::StopEmittingAndClear);
        ps->Clear(true);
        ps->emission.enabled = false;
        ps->gameObject().SetActive(false);
    }
    if (GameObject* losing = DialogChild(*this, "LosingText"))
        if (StyledText* text = losing->GetComponent<StyledText>()) {
            losingTextETM = text;
            text->SetText("");
        }
}

CountingText* EndLevelDialogController::Counter(const ObjectRef& field) const {
    GameObject* o = field.Get();
    return o ? o->GetComponent<CountingText>() : nullptr;
}

void EndLevelDialogController::Start() {
    GenericDialogController::Start();
    scoreCountingText = Counter(scoreTextField);
    savedFoodCountingText = Counter(savedFoodScoreTextField);
    totalScoreCountingText = Counter(totalScoreTextField);
    if (CountingText* c = savedFoodCountingText.Get()) c->SetText("0");
    if (CountingText* c = totalScoreCountingText.Get()) c->SetText("0");
    restartButton = DialogChild(*this, "RestartButton");
    homeButton = DialogChild(*this, "HomeButton");
    shareButton = DialogChild(*this, "ShareButton");
    // A continue button that is already set is kept; the three buttons above are looked up by name
    // regardless.
    if (!mContinueButton) mContinueButton = DialogChild(*this, "ContinueButton");
}

void EndLevelDialogController::Show(bool shouldShow, bool shouldAdjustPosition) {
    GenericDialogController::Show(shouldShow, shouldAdjustPosition);
    // Showing and hiding both reset the stars and buttons, and ShowStars and Reveal bring them
    // back later. The closed event is raised last, so listeners find the reset done.
    for (size_t i = 0; i < starsArrayList.size(); ++i) {
        if (EndStarScript* s = StarAt(starsArrayList, i)) s->Hide();
        if (EndStarScript* s = StarAt(starsOffArrayList, i)) s->Hide();
    }
    SetDialogPartActive(mContinueButton, false);
    SetDialogPartActive(homeButton, false);
    SetDialogPartActive(restartButton, false);
    SetDialogPartActive(shareButton, false);
    RaiseDialogClosed();
}

float EndLevelDialogController::CountingSeconds(int total) {
    // The integer division drops the remainder: 39 gives 3 seconds, 25 gives 2 and 9 gives 0. It
    // also rounds towards zero, so -5 still gives 0, while -10 gives -1 and so ends up at half a
    // second.
    float d = total >= kLongCountTotal ? kLongCountSeconds : static_cast<float>(total / 10);
    return d < 0 ? kNegativeCountSeconds : d;
}

void EndLevelDialogController::StartCounting(int score_, int savedFoodScore_, int totalScore_) {
    score = score_;
    savedFoodScore = savedFoodScore_;
    totalScore = totalScore_;
    // The null sender means "begin". The scores must be stored before this call, which reads
    // totalScore.
    OnCountingCompleted(nullptr);
    Log::Info("StartCounting score=", score, " totalScore=", totalScore, " savedFoodScore=", savedFoodScore);
}

void EndLevelDialogController::OnCountingCompleted(CountingText* sender) {
    if (sender) Log::Info("OnCountingCompleted sender=", sender->gameObject().name);
    else Log::Info("OnCountingCompleted with no sender");
    CountingText* total = totalScoreCountingText.Get();
    // Listening comes before counting, so a count that ends at once, as a total below 10 may, is
    // still reported.
    if (!sender && total) {
        total->AddListener(&gameObject());
        total->StartCounting(0, totalScore, CountingSeconds(totalScore), "");
    }
    // Reveals when the total's counter reports, or straight away when there is no such counter to
    // wait for. Another counter as sender just plays the sound below.
    if ((sender && sender == total) || (!sender && !total)) Reveal();
    if (sender)
        if (AudioSource* source = GetComponent<AudioSource>())
            if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(source);
}

void EndLevelDialogController::Reveal() {
    isCountingDone = true;
    if (endDingAudioClip)
        if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->Play(endDingAudioClip);
    // The minimum stays at its initial 0, so a total of 0 can continue and a negative one cannot.
    if (totalScore < minPercentileToContinue) {
        if (StyledText* t = losingTextETM.Get())
            t->SetText("NEED " + std::to_string(minPercentileToContinue) + "CARROTS TO CONTINUE");
        SetDialogPartActive(mContinueButton, false);
    } else {
        SetDialogPartActive(mContinueButton, true);
        if (ParticleSystem* ps = particleSystem.Get()) {
            // Undoes what Awake switched off; the object is made active before Play is asked of
            // it.
            ps->gameObject().SetActive(true);
            ps->emission.enabled = true;
            ps->Play(true);
        }
    }
    SetDialogPartActive(restartButton, true);
    SetDialogPartActive(homeButton, true);
    SetDialogPartActive(shareButton, false);
    if (ButtonController* nav = GetComponent<ButtonController>())
        if (GameObject* cont = mContinueButton.Get())
            if (GenericButton* b = cont->GetComponent<GenericButton>()) nav->SetActiveButton(b);
}

void EndLevelDialogController::HandleButtonClick(GenericButton& button) {
    Log::Info("EndLevelDialogController HandleButtonClick");
    // Clicks before Reveal has run are ignored, so no scene change cuts the count short.
    if (!isCountingDone) return;
    const std::string& name = button.gameObject().name;
    Engine& engine = Engine::Current();
    // Buttons are told apart by object name, the same names Start looks up, so renaming one in the
    // scene means changing both places. Other names do nothing.
    if (name == "ContinueButton") {
        // A scene named after a level gives its number; in "GameScene" a level is its starting wave and
        // the level at hand is the one the game controller last wrote (one past the last after the
        // final boss's continue), so the last level leads to the game-won screen.
        if (const int32_t fromScene = LevelManager::GetLevelNumber(engine.CurrentSceneName()); fromScene >= 0)
            LevelManager::levelNo = fromScene;
        Log::Info("LevelManager.levelNo=", LevelManager::levelNo);
        // With 20 level prefabs, level 19 returns to the level select scene and level 20 goes to
        // the game-won scene.
        if (LevelManager::levelNo < static_cast<int>(LevelManager::levelPrefabs.size()))
            LevelLauncher::GoTo("LevelSelectScene");
        else
            engine.LoadScene("GameWonScene");
    } else if (name == "RestartButton") {
        engine.LoadScene(engine.CurrentSceneName());
    } else if (name == "HomeButton") {
        LevelLauncher::GoTo("TitleScene");
    }
}

void EndLevelDialogController::SetStars(std::vector<ObjectRef> lit, std::vector<ObjectRef> unlit) {
    // Show and ShowStars work from these two lists, which start empty; until they are set here,
    // both methods have no stars to touch.
    starsArrayList = std::move(lit);
    starsOffArrayList = std::move(unlit);
}

Sequence EndLevelDialogController::ShowStars() {
    for (size_t i = 0; i < starsArrayList.size(); ++i)
        if (EndStarScript* s = StarAt(starsOffArrayList, i)) s->Show();
    // The unlit backgrounds appear together, then earned stars light one at a time. With 2 earned
    // of 3, star 0 glows at once, star 1 after half a second, and the sequence ends half a second
    // later. An earned number above the list's length is cut to it, and the size is read again
    // after each wait, so a list replaced meanwhile is not overrun.
    for (int i = 0; i < numOfStarsEarned && static_cast<size_t>(i) < starsArrayList.size(); ++i) {
        if (EndStarScript* s = StarAt(starsArrayList, static_cast<size_t>(i))) s->StartGlowing();
        co_await WaitSeconds(kStarSeconds);
    }
}
