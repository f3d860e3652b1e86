#pragma once
// The dialog over a won level: it counts the total score up, then reveals its continue, restart and
// home buttons with a ding and a particle burst, and can let earned stars glow one after another.
// Every Show (a hide too) raises the static closed event.
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/GenericDialogController.h"
#include "platform/Delegate.h"
#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "platform/audio/AudioClipRef.h"

class CountingText;
namespace platform {
class ParticleSystem;
class StyledText;
} // namespace platform

using EndLevelDialogControllerEvent = platform::Delegate<>;

class EndLevelDialogController : public GenericDialogController {
    NR_COMPONENT(EndLevelDialogController, GenericDialogController)
public:
    static constexpr float kLongCountSeconds = 3, kNegativeCountSeconds = 0.5f, kStarSeconds = 0.5f;
    static constexpr int kLongCountTotal = 40;

    platform::ObjectRef scoreTextField, savedFoodScoreTextField, totalScoreTextField;
    platform::Ref<platform::ParticleSystem> particleSystem;
    platform::ObjectRef restartButton, homeButton, shareButton;
    bool isCountingDone = false;
    int numOfStarsEarned = 0;
    platform::AudioClipRef endDingAudioClip;
    platform::Ref<platform::StyledText> losingTextETM;
    float totalPercentEarned = 0;

    // The listener is called at the end of every Show for as long as owner's object exists.
    static void SubscribeDialogClosed(platform::Component& owner, const EndLevelDialogControllerEvent& listener);
    static void UnsubscribeDialogClosed(const EndLevelDialogControllerEvent& listener);
    static size_t DialogClosedSubscriberCount() { return subscribers.size(); }
    static void DropSubscription(uint64_t token);

    void Awake() override;
    void Start() override;
    void Update() override {}
    void onShowingAnimationCompleted() override {}
    void Show(bool shouldShow, bool shouldAdjustPosition) override;
    void StartCounting(int score, int savedFoodScore, int totalScore);
    void OnCountingCompleted(CountingText* sender);
    void HandleButtonClick(GenericButton& button) override;
    // The stars: lit ones and their unlit backgrounds, index by index.
    void SetStars(std::vector<platform::ObjectRef> lit, std::vector<platform::ObjectRef> unlit);
    platform::Sequence ShowStars();

    // The counting time for a total: 3 s from 40 up, else a tenth of it in whole seconds.
    static float CountingSeconds(int totalScore);

private:
    void Reveal();
    CountingText* Counter(const platform::ObjectRef& field) const;

    struct Subscription {
        EndLevelDialogControllerEvent listener;
        uint64_t token;
    };
    static inline std::vector<Subscription> subscribers;
    static inline uint64_t nextToken = 1;
    static void RaiseDialogClosed();

    static inline const std::string COUNTING_BONUS = "COUNTING_BONUS", COUNTING_WIN_BONUS = "COUNTING_WIN_BONUS",
                                     COUNTING_FINAL_SCORE = "COUNTING_FINAL_SCORE";
    platform::Ref<CountingText> scoreCountingText, savedFoodCountingText, totalScoreCountingText;
    std::vector<platform::ObjectRef> starsArrayList, starsOffArrayList;
    std::string countingStage = COUNTING_BONUS;
    int score = 0, savedFoodScore = 0, totalScore = 0;
    int minPercentileToContinue = 0;
};
