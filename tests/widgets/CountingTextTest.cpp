/*
 * Runs number and time counters in a stepped engine and checks the text they show, the voices they
 * start and the completion messages they send. The fixture gives each counter object both text
 * components and, unless told otherwise, an audio source; listeners are separate objects whose
 * probes write into one static list. That list outlives a test, so the fixture's constructor
 * empties it. A new counter needs one frame before its count starts; after that the tests step
 * frames and compare the texts seen with the voices heard.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "audio/SoundFxManager.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/StyledText.h"
#include "platform/render/TextMesh.h"
#include "widgets/CountingText.h"
#include "widgets/TimeCountingText.h"

using namespace platform;
using widgets_testing::WidgetTest;

// Notes each completion report it receives, with the counter it names.
class CompletionProbe : public Component {
    NR_COMPONENT(CompletionProbe, Component)
public:
    static std::vector<std::string>& Reports() {
        static std::vector<std::string> r;
        return r;
    }
    // A report reads listener first, then counter, such as "First<-Score"; a null counter is
    // written as "null" instead of being dereferenced.
    void OnCountingCompleted(CountingText* counter) {
        Reports().push_back(gameObject().name + "<-" + (counter ? counter->gameObject().name : "null"));
    }
};
void CompletionProbe::Reflect(TypeBuilder<CompletionProbe>& b) {
    b.Message<&CompletionProbe::OnCountingCompleted>("OnCountingCompleted");
}

namespace {

class CountingTest : public WidgetTest {
protected:
    CountingTest() { CompletionProbe::Reports().clear(); }
    // The text components and the source go on before T, so they are present whatever T looks up
    // when it is added. The clips are set afterwards, before the first frame runs.
    template <class T> T* Counter(const std::string& name, bool withSource = true) {
        GameObject* o = engine.CreateObject(name);
        o->AddComponent<TextMesh>();
        o->AddComponent<StyledText>();
        if (withSource) o->AddComponent<AudioSource>()->playOnAwake = false;
        auto* c = o->AddComponent<T>();
        c->countingAudioClip = tick;
        c->endCountingAudioClip = done;
        return c;
    }
    GameObject* Listener(const std::string& name) {
        GameObject* o = engine.CreateObject(name);
        o->AddComponent<CompletionProbe>();
        return o;
    }
    static std::string Shown(const Component& c) { return c.GetComponent<TextMesh>()->text; }
    static std::string ShownStyled(const Component& c) { return c.GetComponent<StyledText>()->text; }
};

TEST_F(CountingTest, ACounterTicksOnceForEachNewValueAndReportsOnceToEachListener) {
    auto* counter = Counter<CountingText>("Score");
    Frames(1);
    EXPECT_EQ(Shown(*counter), "0");
    EXPECT_EQ(ShownStyled(*counter), "0");
    GameObject* gone = Listener("Gone");
    LogCapture log;
    counter->AddListener(Listener("First"));
    counter->AddListener(gone);
    counter->AddListener(Listener("Second"));
    // Three AddListener calls leave a single line: the source is logged once, not once per
    // listener.
    EXPECT_EQ(log.Count("audioSource="), 1);
    EXPECT_TRUE(log.Has("audioSource=Score (AudioSource)")) << log.Joined();
    // The destroyed listener is still one the counter was given, so the reports below also check
    // that it is skipped and that "Second", added after it, is still reached.
    engine.Destroy(gone);

    counter->StartCounting(0, 3, 0.6f, " pts");
    std::vector<std::string> seen;
    // 40 frames of 0.02 s make 0.8 s, enough to run past the 0.6 s count. Only changes of text are
    // kept, so a value shown for several frames appears once.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != Shown(*counter)) seen.push_back(Shown(*counter));
    }
    // The leading "0" has no suffix because it is the text from before the count; starting at 0
    // brings no new value, so nothing is rewritten until 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "1 pts", "2 pts", "3 pts"}));
    EXPECT_EQ(ShownStyled(*counter), "3 pts");
    EXPECT_EQ(counter->currentValue, 3);
    EXPECT_EQ(Voices(), 4) << "three ticks and the end sound";
    EXPECT_EQ(CompletionProbe::Reports(), (std::vector<std::string>{"First<-Score", "Second<-Score"}));
    EXPECT_EQ(log.Count("onTweenCompleteCallBack"), 1);
}

TEST_F(CountingTest, ACounterWithoutListenersStillSoundsAndTheSwitchSilencesIt) {
    auto* counter = Counter<CountingText>("Coins");
    Frames(1);
    counter->StartCounting(10, 7, 0.3f, "");
    int shown = 0;
    // Counts changes of text on the way down from 10 to 7 instead of assuming how many there are,
    // so the voice check below holds whichever values the frames happen to show.
    for (std::string last = Shown(*counter); shown < 10 && Shown(*counter) != "7"; last = Shown(*counter)) {
        Frames(1);
        shown += Shown(*counter) != last;
    }
    Seconds(0.4f); // to the end of the count
    EXPECT_EQ(Shown(*counter), "7");
    EXPECT_GT(shown, 0);
    EXPECT_EQ(Voices(), shown + 1) << "the source is taken when it is first needed: a tick a new value, the end";

    // The manager appears only after the counter has already played sounds, so the switch has to
    // take effect on a counter that is in use, not just on a new one.
    auto* sound = engine.CreateObject("SoundFxManager")->AddComponent<SoundFxManager>();
    sound->TurnOn(false);
    const int before = Voices();
    counter->StartCounting(0, 5, 0.3f, "");
    Seconds(0.5f);
    EXPECT_EQ(Shown(*counter), "5");
    EXPECT_EQ(Voices(), before);

    auto* mute = Counter<CountingText>("NoSource", false);
    Frames(1);
    mute->StartCounting(0, 2, 0.1f, "");
    Seconds(0.3f);
    EXPECT_EQ(Shown(*mute), "2") << "no audio source: counted in silence";
}

TEST_F(CountingTest, TimeCountsInMinutesAndSecondsAndAddsTheHourAtOneHour) {
    auto* timer = Counter<TimeCountingText>("Time");
    Frames(1);
    timer->AddListener(Listener("Dialog"));
    timer->StartCountingTime(3590, 3610, 1.0f, " s", "T ");
    std::vector<std::string> seen{Shown(*timer)};
    // 70 frames are 1.4 s, past the end of the 1 s count.
    for (int i = 0; i < 70; ++i) {
        Frames(1);
        if (seen.empty() || seen.back() != Shown(*timer)) seen.push_back(Shown(*timer));
    }
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "0");
    // 3590 s is 59:50. Only the tens digit of the seconds is compared, so the test does not depend
    // on which second the first frame lands on.
    EXPECT_EQ(seen[1].substr(0, 6), "T 59:5") << seen[1];
    EXPECT_EQ(seen.back(), "T 01:00:10 s");
    bool hour = false;
    // The hour part belongs to 3600 s and above, so once one text has it, each later text must
    // have it too.
    for (const auto& s : seen) {
        if (s.rfind("T 01:00:", 0) == 0) hour = true;
        else if (hour) ADD_FAILURE() << "the hour part came and went: " << s;
    }
    EXPECT_TRUE(hour);
    // The first entry is the "0" from before the count and made no tick, and one voice is the end
    // sound. With 20 new texts there would be 21 entries and 21 voices.
    EXPECT_EQ(static_cast<int>(seen.size()) - 1, Voices() - 1) << "one tick for each new text, then the end sound";
    EXPECT_EQ(CompletionProbe::Reports(), (std::vector<std::string>{"Dialog<-Time"}));
}

} // namespace
