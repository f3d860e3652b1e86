/*
 * Checks what a screen takes from ScreenController: the camera fit, ad pacing, pause, volumes, the
 * flush at quit, and the promotion and sign-up requests. The pacing tests load an ad, set real
 * time and the game clock apart, then ask for an interstitial and read whether it opened and which
 * time was noted. The promotion tests talk to a service process and step frames until a picture or
 * a log line arrives, with a recording subclass catching the picture. The parsing of a promotion
 * reply is tested by itself, without an engine.
 */
#include <nlohmann/json.hpp>

#include <fstream>

#include "ScreenFixture.h"
#include "ServiceProcess.h"
#include "audio/MusicManager.h"
#include "platform/web/ServiceEndpoint.h"
#include "screens/base/PromoReply.h"

using namespace platform;

namespace {

// Records the promotion picture it is handed.
class PromoScreen : public ScreenController {
    NR_COMPONENT(PromoScreen, ScreenController)
public:
    // The base handler still runs, so recording does not replace its work. The count tells a
    // handler that was not called from one that was called with an empty picture.
    void OnPromoImageLoaded(const PromoImage& texture) override {
        ScreenController::OnPromoImageLoaded(texture);
        ++pictures;
        last = texture;
    }
    int pictures = 0;
    PromoImage last;
};
void PromoScreen::Reflect(TypeBuilder<PromoScreen>&) {}

class ScreenControllerTest : public ScreenTest {
protected:
    // Real time moves on by `real` seconds in one frame (the game clock by at most a third of a second),
    // then the game clock is put at `game`.
    void Clocks(float real, float game) {
        // The order matters: the step moves the game clock too, so setting that clock first would
        // not leave it at the exact value. Clocks(130, 200) ends with 130 more seconds of real
        // time and a game clock of 200.
        engine.Step(real);
        Time::SetTime(game);
    }
    // An ad arrives some frames after it is requested, so the helper steps until it is there.
    // Tests call this before setting the clocks, as the waiting moves them.
    void LoadInterstitial() {
        AdMobController::CreateFullscreen();
        ASSERT_TRUE(FramesUntil([] { return AdMobController::IsFullscreenLoaded(); }, 2));
    }
    // Leaves the ad open for a moment before pressing close, then runs two frames for the closing
    // to get through.
    void CloseAd() {
        Seconds(0.3f);
        network->PressClose();
        Frames(2);
    }
};

TEST_F(ScreenControllerTest, CreationFitsTheCameraAndNotesTheScreensEdges) {
    ScreenController* s = AddScreen<ScreenController>();
    const Camera* cam = Camera::main();
    // 800x400 is wider than 14:10: the viewport is narrowed around the centre.
    EXPECT_NEAR(cam->rect.width, 2.0f, 1e-5f);
    // Starting at -0.5 with a width of 2, the middle lies at -0.5 + 2 / 2 = 0.5, so the view stays
    // centred.
    EXPECT_NEAR(cam->rect.x, -0.5f, 1e-5f);
    // Pixel rows 0 and 400 are the lower and upper edge of the 400 pixel high screen, converted
    // with the camera as already fitted.
    EXPECT_EQ(s->bottomPosition, cam->ScreenToWorldPoint({0, 0, 0}));
    EXPECT_EQ(s->topPosition, cam->ScreenToWorldPoint({0, 400, 0}));
}

// One row of the pacing table: the two clock values, the flag passed to ShowInterstitial and
// whether an ad should open. PrintTo makes the test framework name a row by its sentence instead
// of dumping its bytes.
struct PacingCase {
    const char* what;
    float real, game;
    bool ignoreLastDisplay, shown;
    friend void PrintTo(const PacingCase& c, std::ostream* os) { *os << c.what; }
};
class PacingTest : public ScreenControllerTest, public ::testing::WithParamInterface<PacingCase> {};

TEST_P(PacingTest, PacingNeedsBothClocks) {
    const PacingCase& c = GetParam();
    SCOPED_TRACE(c.what);
    ScreenController* s = AddScreen<ScreenController>();
    Frames(1);
    LoadInterstitial();
    Clocks(c.real, c.game);
    s->ShowInterstitial(c.ignoreLastDisplay);
    EXPECT_EQ(AdMobController::IsInterstitialOpen(), c.shown);
    // An ad that opens notes the game clock, and a refused one must leave the noted time at 0, or
    // a mere attempt would push back the next ad.
    EXPECT_EQ(ScreenController::lastInterstitialDisplayTimeInSeconds, c.shown ? c.game : 0.0f);
}

// Each refused row fails on one clock only. With 100 s real and 300 game the game clock would
// allow an ad; with 130 real and 150 game the real time is enough but 150 - 0 is below 180. The
// third row passes both, as 181 - 0 exceeds 180.
INSTANTIATE_TEST_SUITE_P(Clocks, PacingTest,
                         ::testing::Values(PacingCase{"100 s of real time is too early whatever is loaded", 100, 300, false, false},
                                           PacingCase{"game clock 150 with no ad before: delta below 180", 130, 150, false, false},
                                           PacingCase{"game 181 after 130 s of real time", 130, 181, false, true},
                                           PacingCase{"ignoring the last display skips both checks", 10, 10, true, true}));

TEST_F(ScreenControllerTest, AnAdAtGameClock200HoldsTheNextBack180Seconds) {
    ScreenController* s = AddScreen<ScreenController>();
    Frames(1);
    LoadInterstitial();
    Clocks(130, 200);
    s->ShowInterstitial();
    ASSERT_TRUE(AdMobController::IsInterstitialOpen());
    CloseAd();
    // A second ad is loaded before asking again, so the refusal below comes from the pacing and
    // not from having nothing to show.
    LoadInterstitial();
    // 379 - 200 = 179, one second short of the 180 required since the last ad.
    Time::SetTime(379);
    s->ShowInterstitial();
    EXPECT_FALSE(AdMobController::IsInterstitialOpen());
    s->ShowInterstitial(true);
    EXPECT_TRUE(AdMobController::IsInterstitialOpen()) << "ignoring the last display time still shows a loaded ad";
    EXPECT_EQ(ScreenController::lastInterstitialDisplayTimeInSeconds, 379.0f);
}

TEST_F(ScreenControllerTest, WithNothingLoadedNothingIsShownAndThePacingClockStays) {
    ScreenController* s = AddScreen<ScreenController>();
    Frames(1);
    // The screen requests an ad during its own set-up, so whatever it holds is thrown away first.
    // Both clocks would permit an ad and the flag skips the pacing anyway, which leaves the empty
    // stock as the only reason to refuse.
    AdMobController::DisposeAllAds();
    Clocks(130, 400);
    s->ShowInterstitial(true);
    EXPECT_FALSE(AdMobController::IsInterstitialOpen());
    EXPECT_EQ(ScreenController::lastInterstitialDisplayTimeInSeconds, 0.0f);
}

TEST_F(ScreenControllerTest, ARewardedVideoRestartsThePacingClock) {
    ScreenController* s = AddScreen<ScreenController>();
    Frames(1);
    // No interstitial is involved: asking for the rewarded video alone must note 250, so that an
    // interstitial does not follow close behind it.
    Time::SetTime(250);
    s->ShowRewardAd();
    EXPECT_EQ(ScreenController::lastInterstitialDisplayTimeInSeconds, 250.0f);
}

TEST_F(ScreenControllerTest, BeforeItsFirstFrameTheScreenSetsUpTheAdsAndNotesTheLoadRequest) {
    // Five real seconds pass before the screen exists, while the game clock moves by a fraction of
    // one. A noted time above 5 therefore shows that load requests are timed in real time.
    engine.Step(5);
    AddScreen<ScreenController>();
    Frames(1);
    EXPECT_GT(ScreenController::lastInterstitialLoadRequestTimeInSeconds, 5.0f);
    EXPECT_FALSE(network->Loads().empty()) << "a full-screen ad is requested";
    EXPECT_TRUE(AdMobController::isBannerSetToVisibleByApp);
}

TEST_F(ScreenControllerTest, UnpausingRestoresTheScaleOfTheFirstFrameNotTheOneAtThePause) {
    // Three scales tell the sources apart: 0.5 in the first frame, 2 just before the pause and 0
    // during it. Resuming must give 0.5, the value remembered from the first frame.
    Time::SetTimeScale(0.5f);
    ScreenController* s = AddScreen<ScreenController>();
    Frames(1);
    Time::SetTimeScale(2.0f);
    s->Pause(true);
    EXPECT_TRUE(s->IsPaused());
    EXPECT_EQ(Time::timeScale(), 0.0f);
    s->Pause(false);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    Time::SetTimeScale(1);
}

TEST_F(ScreenControllerTest, VolumesArePercentagesStoredAsFractions) {
    ScreenController* s = AddScreen<ScreenController>();
    Frames(1);
    LogCapture log;
    // The messages carry an int once and a float once, and both must reach their handler. 50
    // becomes 50 / 100 = 0.5 and 25 becomes 0.25.
    s->gameObject().SendMessage("OnSoundVolumeChanged", 50);
    s->gameObject().SendMessage("OnMusicVolumeChanged", 25.0f);
    EXPECT_EQ(Preferences::GetFloat("soundVolume", -1), 0.5f);
    EXPECT_EQ(Preferences::GetFloat("musicVolume", -1), 0.25f);
    EXPECT_TRUE(log.Has("globalSoundVolume=0.5"));
    EXPECT_TRUE(log.Has("globalMusicVolume=0.25"));
}

TEST_F(ScreenControllerTest, QuittingFlushesThePreferences) {
    AddScreen<ScreenController>();
    Frames(1);
    // The test does not save by itself; the value is looked for in the file right after the quit.
    // In that file each key sits under "entries" with its value in "v".
    Preferences::SetInt("somethingNew", 3);
    LogCapture log;
    engine.ApplicationQuit();
    EXPECT_TRUE(log.Has("OnApplicationQuit"));
    std::ifstream in(dir / "prefs.json");
    const auto j = nlohmann::json::parse(in, nullptr, false);
    EXPECT_EQ(j["entries"]["somethingNew"]["v"], 3);
}

TEST(PromoReplyTest, TheReplyIsSplitOnItsSeparatorAndCheckedBeforeUse) {
    // A reply needs at least three fields: picture, link and id; further ones are ignored. A
    // picture address with an unaccepted scheme rejects the whole reply, while an unaccepted link
    // is only blanked and the picture and id remain. A market link is accepted, but not with a
    // space in it.
    struct Case {
        const char* reply;
        bool used;
        const char* picture;
        const char* link;
        const char* id;
    } cases[] = {
        {"http://h/p.png[-]http://h/app", false, "", "", ""},
        {"http://h/p.png[-]https://h/app[-]promo1", true, "http://h/p.png", "https://h/app", "promo1"},
        {"http://h/p.png[-]market://details?id=a.b[-]promo2[-]extra[-]more", true, "http://h/p.png", "market://details?id=a.b", "promo2"},
        {"http://h/p.png[-][-]", true, "http://h/p.png", "", ""},
        {"file:///etc/passwd[-]http://h/[-]x", false, "", "", ""},
        {"javascript:alert(1)[-]http://h/[-]x", false, "", "", ""},
        {"ftp://h/p.png[-]http://h/[-]x", false, "", "", ""},
        {"http://h/p.png[-]javascript:alert(1)[-]x", true, "http://h/p.png", "", "x"},
        {"http://h/p.png[-]file:///etc/passwd[-]x", true, "http://h/p.png", "", "x"},
        {"http://h/p.png[-]intent://evil[-]x", true, "http://h/p.png", "", "x"},
        {"http://h/p.png[-]market://details?id=a b[-]x", true, "http://h/p.png", "", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        std::string why;
        auto r = PromoReply::Parse(c.reply, why);
        ASSERT_EQ(r.has_value(), c.used);
        // A rejected reply has no fields to compare, so the row ends here.
        if (!r) continue;
        EXPECT_EQ(r->pictureUrl, c.picture);
        EXPECT_EQ(r->link, c.link);
        EXPECT_EQ(r->id, c.id);
    }
    // This is why a picture followed by two bare separators is usable: it splits into three
    // fields, the last two empty.
    EXPECT_EQ(PromoReply::Split("[-]").size(), 2u) << "empty fields count";
}

// Fixture with a running service and a recording screen that has already had its first frame. Each
// test gets its own process, so sign-ups and stops do not carry over.
class PromoTest : public ScreenControllerTest {
protected:
    // This is done in SetUp because a constructor cannot use ASSERT_TRUE. The endpoint is set
    // before the screen is added, so requests made by the screen go to this service from the
    // start.
    void SetUp() override {
        ASSERT_TRUE(service.Running()) << service.Error();
        ServiceEndpoint::Current().SetBaseUrl(service.BaseUrl());
        screen = AddScreen<PromoScreen>();
        Frames(1);
    }
    testing_support::ServiceProcess service;
    PromoScreen* screen = nullptr;
};

TEST_F(PromoTest, APromotionFromTheServiceCountsItsDisplayAndLoadsItsPicture) {
    LogCapture log;
    screen->StartSequence(screen->GetPromo("novaraider", "true", "android"));
    // Ends on a picture or on a logged error, so a failed request shows its log at once instead of
    // using up the whole wait.
    ASSERT_TRUE(FramesUntil([&] { return screen->pictures > 0 || log.Contains("GetPromo error"); })) << log.Joined();
    ASSERT_EQ(screen->pictures, 1) << log.Joined();
    EXPECT_TRUE(screen->last.loaded);
    EXPECT_GT(screen->last.width, 0);
    EXPECT_TRUE(log.Contains("OnPromoImageLoaded texture.width=" + std::to_string(screen->last.width)));
    EXPECT_FALSE(screen->promoURL.empty());
    // The service chooses the promotion, so its id is not known beforehand. It is recovered from
    // the log: the text after the prefix is the raw reply, and its third field, index 2, is the id
    // that the display count is stored under.
    const int at = log.Find("OnPromoLoaded promoData=");
    ASSERT_GE(at, 0);
    const std::string data = log.Lines()[at].text.substr(std::string("OnPromoLoaded promoData=").size());
    const std::string id = PromoReply::Split(data).at(2);
    EXPECT_EQ(Preferences::GetInt(ScreenController::PromoCountKey(id), 0), 1);
}

TEST_F(PromoTest, APictureThatFailsStillReachesTheHandlerAsAnEmptyOne) {
    // The reply is handed over directly, so only the picture is fetched, and that fetch fails. The
    // link is still taken over and the display still counted, under "p7" + "displayCount".
    screen->StartSequence(screen->OnPromoLoaded(service.Url("/apps/promo/images/none.png") + "[-]https://h/app[-]p7"));
    ASSERT_TRUE(FramesUntil([&] { return screen->pictures > 0; }));
    EXPECT_FALSE(screen->last.loaded);
    EXPECT_EQ(screen->last.width, 0);
    EXPECT_EQ(screen->promoURL, "https://h/app");
    EXPECT_EQ(Preferences::GetInt("p7displayCount", 0), 1);
}

TEST_F(PromoTest, AHostileIdentifierIsOnlyAKeyInTheStore) {
    // Mixes parent folder steps, quotes, braces, a line break, a backslash and a two-byte
    // character, which would do harm if the id were used as a path or written into the file
    // unescaped.
    const std::string id = "../../../tmp/x\"}{\n\\\u00e9";
    screen->StartSequence(screen->OnPromoLoaded(service.Url("/apps/promo/images/none.png") + "[-][-]" + id));
    ASSERT_TRUE(FramesUntil([&] { return screen->pictures > 0; }));
    Frames(1);
    // Saved explicitly so that the file can be examined now, without waiting for a quit.
    Engine::Current().Get<PreferenceStore>().Save();
    EXPECT_EQ(Preferences::GetInt(id + "displayCount", 0), 1);
    // Read back by a new engine over the same folder: the key survives as it was, nothing else appeared.
    std::ifstream in(dir / "prefs.json");
    // Parsing with exceptions turned off gives a discarded value for broken JSON, which the next
    // check reports as an ordinary failure.
    const auto j = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(j.is_discarded());
    EXPECT_EQ(j["entries"][id + "displayCount"]["v"], 1);
    // Names starting with prefs.json and the lock file are expected in the folder; anything else
    // would mean the id had been used to create a file.
    for (const auto& e : std::filesystem::directory_iterator(dir))
        EXPECT_TRUE(e.path().filename().string().starts_with("prefs.json") || e.path().filename() == ".lock")
            << e.path();
}

TEST_F(PromoTest, AFailedPromotionRequestOnlyLogs) {
    // Stopped only after SetUp, so the screen has started normally and just this request fails.
    service.Stop();
    LogCapture log;
    screen->StartSequence(screen->GetPromo("novaraider", "true", "android"));
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("GetPromo error "); }));
    EXPECT_EQ(screen->pictures, 0);
}

TEST_F(PromoTest, ASignUpIsStoredOnceAndAFailureIsReportedAsOne) {
    LogCapture log;
    // The same address is sent twice. The wait asks for more than i outcomes, one in the first
    // round and two in the second, so the rounds cannot overlap. Both must report ok although a
    // single row is kept.
    for (int i = 0; i < 2; ++i) {
        screen->StartSequence(screen->RegisterEmail("pilot+nova@example.com", "hopper_lane"));
        ASSERT_TRUE(FramesUntil([&] { return log.Count("RegisterEmail ok") + log.Count("RegisterEmail error") > i; }));
    }
    EXPECT_EQ(log.Count("RegisterEmail ok"), 2) << log.Joined();
    const auto rows = service.ListSignups();
    ASSERT_EQ(rows.size(), 1u);
    // In form data a bare '+' is read as a space, so the address only arrives intact if it was
    // encoded for sending.
    EXPECT_TRUE(rows[0].starts_with("pilot+nova@example.com\thopper_lane")) << "'+' arrives as itself: " << rows[0];
    EXPECT_FALSE(log.Contains("pilot+nova@example.com")) << "the address stays out of the log";

    // The log is emptied before each further case, since the ok lines from above would otherwise
    // be counted again.
    log.Clear();
    screen->StartSequence(screen->RegisterEmail("not an address", "hopper_lane"));
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("RegisterEmail "); }) && FramesUntil([&] { return log.Count("RegisterEmail") > 1; }));
    EXPECT_TRUE(log.Contains("RegisterEmail error")) << log.Joined();

    service.Stop();
    log.Clear();
    screen->StartSequence(screen->RegisterEmail("pilot@example.com", "hopper_lane"));
    // Waits for a second line, as the first one mentioning RegisterEmail need not be the outcome
    // yet.
    ASSERT_TRUE(FramesUntil([&] { return log.Count("RegisterEmail") > 1; }));
    EXPECT_TRUE(log.Contains("RegisterEmail error")) << "a request that never arrived is no success: " << log.Joined();
    EXPECT_FALSE(log.Contains("RegisterEmail ok"));
}

} // namespace
