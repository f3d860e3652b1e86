/*
 * Runs the consent dialog from opening to its stored answer and checks the wording, the pages, the
 * `GDPR_npa` preference and the messages sent to a listener. A test first prepares a server, then
 * opens the dialog, whose fetch starts in its first frame, and steps frames until the question is
 * shown or settled. Clicks, keys or direct calls then answer it. The dialog keeps its state in
 * static fields and allows one instance at a time, so tests that open several in a loop remove
 * each one and step a frame before the next.
 */
#include "ConsentFixture.h"

#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"

#include <tuple>
#include "platform/render/TextRenderer.h"
#include "progress/Util.h"

using namespace platform;
using namespace consent_test;

using Strings = std::vector<std::string>;

// Returns a marker text in place of a null when the dialog, the path or the renderer is missing,
// so a failed comparison prints what was absent. Two markers can equal each other, which matters
// when one page text is compared with another.
std::string ConsentTest::PageText(const std::string& path) {
    GDPRDialogController* c = GDPRDialogController::instance.Get();
    if (!c) return "(no dialog)";
    Transform* t = c->transform().Find(path);
    auto* r = t ? t->gameObject().GetComponent<TextRenderer>() : nullptr;
    return r ? r->text : "(no text at " + path + ")";
}

namespace {
// Turns line breaks into blanks, so "a\nb" becomes "a b" and text wrapped for the page can be
// compared with the unwrapped wording.
std::string OneLine(std::string s) {
    for (char& c : s)
        if (c == '\n') c = ' ';
    return s;
}
} // namespace

TEST_F(ConsentTest, TheServicesWordingIsAskedAndYesStoresAndSendsPa) {
    // The service has to be up before Open(), since the dialog's default address is the service's
    // document.
    StartService();
    Open(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    EXPECT_EQ(GDPRDialogController::titleText, "Your data, your choice");
    EXPECT_EQ(PageText("GDPRDialog1/TitleText"), GDPRDialogController::titleText);
    EXPECT_EQ(OneLine(PageText("GDPRDialog1/Text")), GDPRDialogController::text1);
    EXPECT_EQ(PageText("GDPRDialog1/YesButton/Text"), "Yes, fine");
    EXPECT_EQ(PageText("GDPRDialog1/NoButton/Text"), "No, thanks");
    EXPECT_EQ(OneLine(PageText("GDPRDialog2/Text")), GDPRDialogController::text2);
    EXPECT_NE(service->Log().find("/gdpr/cst.xml"), std::string::npos) << service->Log();
    // Click() aims at the button's position at that moment, so the page's opening animation gets
    // half a second to finish first.
    Seconds(0.5f);

    Click("GDPRDialog1/YesButton");
    EXPECT_EQ(Preferences::GetString("GDPR_npa", ""), "pa");
    EXPECT_TRUE(GDPRDialogController::playerHasMadeChoice);
    EXPECT_EQ(Calls(), (Strings{"Changed pa"}));
    // Click() already ran 25 frames after the release and this adds 30, together at least 1.1 s,
    // just past the delay of 1 s.
    Seconds(0.6f); // destroyed 1 s after the answer
    EXPECT_FALSE(GDPRDialogController::instance);
    EXPECT_FALSE(Shown());
    EXPECT_EQ(engine.Find("GDPRDialogController"), nullptr);
}

TEST_F(ConsentTest, TheRequestCarriesItsHeadersAndTheTextsAreTrimmed) {
    hostile.Serve(200, Document("yes"));
    Open(false, hostile.Url("/gdpr/cst.xml"));
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    EXPECT_EQ(hostile.LastHeader("Accept"), "*/*");
    EXPECT_EQ(hostile.LastHeader("User-Agent"), "NovaRaider/0.1");
    // Document() pads its texts with blanks, tabs and line breaks, and none of that may reach the
    // static fields or the page.
    EXPECT_EQ(GDPRDialogController::titleText, "Served title");
    EXPECT_EQ(PageText("GDPRDialog1/Text"), "Served question");
    EXPECT_EQ(PageText("GDPRDialog1/YesButton/Text"), "SURE");
    EXPECT_EQ(PageText("GDPRDialog2/Text"), "Served explanation");
}

TEST_F(ConsentTest, NoThenBackThenYesStoresPaAndSendsOneMessage) {
    StartService();
    Open(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    Seconds(0.5f);
    Click("GDPRDialog1/NoButton");
    EXPECT_FALSE(Preferences::HasKey("GDPR_npa")) << "nothing is stored before the answer";
    // The same page is clicked again after Back, so an empty result here means a hidden page, not
    // a destroyed one.
    EXPECT_FALSE(engine.Find("GDPRDialogController/GDPRDialog1")) << "the first page has gone";
    EXPECT_TRUE(engine.Find("GDPRDialogController/GDPRDialog2"));
    Click("GDPRDialog2/BackButton");
    EXPECT_FALSE(engine.Find("GDPRDialogController/GDPRDialog2"));
    Click("GDPRDialog1/YesButton");
    Seconds(1.2f);
    EXPECT_EQ(Preferences::GetString("GDPR_npa", ""), "pa");
    EXPECT_EQ(Calls(), (Strings{"Changed pa"}));
}

TEST_F(ConsentTest, NoThenAgreeStoresNpaAndHandsItToTheAds) {
    StartService();
    Open(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    Seconds(0.5f);
    Click("GDPRDialog1/NoButton");
    // Capturing starts after the No click, so the consent line must come from the Agree click.
    LogCapture log;
    Click("GDPRDialog2/AgreeButton");
    EXPECT_EQ(Preferences::GetString("GDPR_npa", ""), "npa");
    EXPECT_EQ(Calls(), (Strings{"Changed npa"}));
    EXPECT_TRUE(log.Has("AdMobController.SetConsent npa")) << log.Joined();
}

TEST_F(ConsentTest, KeysAnswerTheQuestionToo) {
    StartService();
    Open(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    Seconds(0.5f);
    for (KeyCode k : {KeyCode::Escape, KeyCode::Return}) { // No, then Agree
        input->QueueKey(k, true);
        engine.Step(kFrame);
        input->QueueKey(k, false);
        // The release takes effect during these frames, which also bring up the second page before
        // Return is pressed on it.
        Seconds(0.5f);
    }
    EXPECT_EQ(Preferences::GetString("GDPR_npa", ""), "npa");
    EXPECT_EQ(Calls(), (Strings{"Changed npa"}));
}

// Without a pointer every button is in reach: the arrows move a shown focus, Return presses it.
TEST_F(ConsentTest, TheArrowsMoveAShownFocusThatReturnPresses) {
    // The flag is static and outlives a test. Left set, it would hide the focus and the first
    // check would fail.
    Util::isTouchDetected = false; // the clicks of other tests
    StartService();
    Open(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    Seconds(0.5f);
    auto press = [&](KeyCode k) {
        input->QueueKey(k, true);
        engine.Step(kFrame);
        input->QueueKey(k, false);
        Seconds(0.5f);
    };
    auto lit = [&](const std::string& path) {
        platform::Transform* t = GDPRDialogController::instance->transform().Find(path + "/Highlighter");
        // activeInHierarchy and not activeSelf, so a highlighter on a hidden page does not count
        // as lit.
        return t && t->gameObject().activeInHierarchy();
    };
    EXPECT_TRUE(lit("GDPRDialog1/YesButton"));
    press(KeyCode::RightArrow);
    EXPECT_TRUE(lit("GDPRDialog1/NoButton"));
    EXPECT_FALSE(lit("GDPRDialog1/YesButton"));
    press(KeyCode::DownArrow);
    EXPECT_TRUE(lit("GDPRDialog1/LearnMoreButton"));
    press(KeyCode::DownArrow); // the last one stays
    EXPECT_TRUE(lit("GDPRDialog1/LearnMoreButton"));
    press(KeyCode::UpArrow);
    press(KeyCode::Return); // No: the second page, its first button lit
    EXPECT_TRUE(lit("GDPRDialog2/AgreeButton"));
    press(KeyCode::RightArrow);
    press(KeyCode::Return); // Back
    // Coming back starts the focus on Yes again, not on the No button that led away.
    EXPECT_TRUE(lit("GDPRDialog1/YesButton"));
    Util::isTouchDetected = true;
    engine.Step(kFrame);
    EXPECT_FALSE(lit("GDPRDialog1/YesButton")) << "no focus shown to a touch player";
    press(KeyCode::LeftArrow); // brings it back
    EXPECT_TRUE(lit("GDPRDialog1/YesButton"));
    press(KeyCode::Escape); // No
    press(KeyCode::Return); // Agree
    EXPECT_EQ(Preferences::GetString("GDPR_npa", ""), "npa");
    EXPECT_EQ(Calls(), (Strings{"Changed npa"}));
}

TEST_F(ConsentTest, AnErrorStatusOrAStoppedServiceLeavesTheBuiltInWording) {
    StartService();
    for (const char* step : {"an error status", "the service stopped"}) {
        SCOPED_TRACE(step);
        // The first letter of the step picks the address: "an error status" asks the running
        // service for a document it does not have, "the service stopped" uses the default address
        // after the Stop() at the end of the first pass.
        GDPRDialogController* c = step[0] == 'a' ? Open(false, service->Url("/gdpr/none.xml")) : Open(false);
        // Read before the first frame, and so before the fetch starts: this is the template's own
        // wording.
        const std::string builtIn = PageText("GDPRDialog1/TitleText");
        LogCapture log;
        ASSERT_TRUE(RunUntil([&] { return Shown(); }));
        EXPECT_EQ(PageText("GDPRDialog1/TitleText"), builtIn);
        EXPECT_NE(builtIn, "Your data, your choice");
        EXPECT_TRUE(log.Contains("GDPRDialogController::GetText ")) << log.Joined();
        // The old dialog must be gone before the next pass, because Open() makes no second one
        // while an instance exists, and RunUntil would return at once if the dialog still counted
        // as visible.
        c->SelfDestruct();
        engine.Step(kFrame);
        service->Stop();
    }
}

// Whatever goes wrong with the document, the question is still asked with the template's wording.
TEST_F(ConsentTest, ABadOrMissingDocumentFallsBackToTheBuiltInWording) {
    struct Case {
        const char* what;
        int status;
        std::string body;
        std::string path;
    };
    // Each document is spoilt in a single way, so the fallback can be traced to it. The 500 reply
    // carries a good body, the entity document has every text, and the oversized one is valid but
    // followed by a comment as long as the whole cap. The last one shows that texts are taken
    // together or not at all: its title is present but must not appear beside built-in texts.
    const Case cases[] = {
        {"an error status", 500, Document("yes"), "/gdpr/cst.xml"},
        {"a reply that is not XML", 200, "<html><body>Service down", "/gdpr/cst.xml"},
        {"a document type with an entity", 200,
         "<?xml version=\"1.0\"?><!DOCTYPE gdpr [<!ENTITY t \"Entity title\">]><gdpr><titleText>&t;</titleText>"
         "<text1>a</text1><text2>b</text2><yesText>c</yesText><noText>d</noText><enableCheck>yes</enableCheck></gdpr>",
         "/gdpr/cst.xml"},
        {"a document over the size cap", 200,
         Document("yes") + "<!--" + std::string(GDPRDialogController::kMaxDocumentBytes, 'x') + "-->", "/gdpr/cst.xml"},
        {"a missing text", 200, "<gdpr><titleText>Only a title</titleText><enableCheck>yes</enableCheck></gdpr>",
         "/gdpr/cst.xml"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hostile.Serve(c.status, c.body);
        Open(false, hostile.Url(c.path));
        const std::string builtIn = PageText("GDPRDialog1/TitleText");
        ASSERT_TRUE(RunUntil([&] { return Shown(); }));
        EXPECT_EQ(PageText("GDPRDialog1/TitleText"), builtIn);
        // Guards the comparison above, which would also hold if PageText had returned the same
        // marker twice. The template's title contains "Ads", the markers do not.
        EXPECT_NE(builtIn.find("Ads"), std::string::npos) << builtIn;
        EXPECT_TRUE(GDPRDialogController::instance->alwaysShow == false);
        GDPRDialogController::instance->SelfDestruct();
        engine.Step(kFrame);
    }
}

TEST_F(ConsentTest, AFetchThatTimesOutIsGivenUpAfter2sAndTheQuestionAskedHalfASecondLater) {
    StartService();
    service->Freeze(); // connections are taken and never answered
    Open(false);
    // Real time is measured because the fetch runs on a worker outside the engine's clock. No
    // frame has run yet, so the fetch cannot have started earlier.
    const auto start = std::chrono::steady_clock::now();
    LogCapture log;
    ASSERT_TRUE(RunUntil([&] { return log.Contains("CheckIfShouldAutoShowDialog"); }, 10));
    const float waited = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GT(waited, 1.8f);
    EXPECT_LT(waited, 6.0f) << "a loaded machine may notice late, but not a time-out of its own";
    EXPECT_FALSE(Shown());
    // The delay after the time-out is counted in game time: 23 frames make 0.46 s and the question
    // is still hidden, 3 more make 0.52 s and it is shown.
    Seconds(0.46f);
    EXPECT_FALSE(Shown());
    Seconds(0.06f);
    EXPECT_TRUE(Shown());
    service->Thaw();
}

TEST_F(ConsentTest, WhenTheQuestionDoesNotApplyNothingIsStoredAndTheWaitingSideIsTold) {
    // Only a lower-case "yes" asks the question; "Yes" with a capital and an empty element count
    // as a no.
    for (const char* check : {"no", "Yes", ""}) {
        SCOPED_TRACE(check);
        Calls().clear();
        // A static flag: left over from the preceding pass, it would make IsQuestionSettled() true
        // before the new document has arrived.
        GDPRDialogController::questionDoesNotApply = false;
        StartService({{"gdpr/cst.xml", Document(check)}});
        GDPRDialogController* c = Open(false);
        EXPECT_FALSE(GDPRDialogController::IsQuestionSettled());
        ASSERT_TRUE(RunUntil([&] { return !Calls().empty(); }));
        // One more second gives a repeated message or a late dialog the chance to appear before
        // the checks.
        Seconds(1);
        EXPECT_EQ(Calls(), (Strings{"NotRequired"}));
        EXPECT_TRUE(GDPRDialogController::questionDoesNotApply);
        EXPECT_TRUE(GDPRDialogController::IsQuestionSettled());
        EXPECT_FALSE(Shown());
        EXPECT_FALSE(Preferences::HasKey("GDPR_npa"));
        EXPECT_EQ(GDPRDialogController::instance.Get(), c) << "left hidden, not destroyed";
        // The dialog stays alive when the question does not apply, so it is removed by hand;
        // otherwise the next Open() would make no new one.
        Engine::Current().Destroy(&c->gameObject());
        engine.Step(kFrame);
    }
}

TEST_F(ConsentTest, AYesWithWhiteSpaceAroundItStillAsks) {
    StartService({{"gdpr/cst.xml", Document("\n   yes \n")}});
    Open(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    EXPECT_FALSE(GDPRDialogController::questionDoesNotApply);
}

TEST_F(ConsentTest, AStoredChoiceClosesTheDialogUnlessItIsAlwaysShown) {
    Preferences::SetString("GDPR_npa", "pa");
    hostile.Serve(200, Document("yes"));
    Open(false, hostile.Url("/gdpr/cst.xml"));
    // With a stored choice the dialog never becomes visible, so the wait is for its instance to
    // go.
    ASSERT_TRUE(RunUntil([&] { return !GDPRDialogController::instance; }));
    EXPECT_FALSE(Shown());
    EXPECT_EQ(hostile.Requests(), 1) << "the wording was fetched first";
    EXPECT_TRUE(Calls().empty());

    Open(true, hostile.Url("/gdpr/cst.xml"));
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
}

// Only the two answers count as a choice: a damaged store (another word, an empty string, a number
// where the word belongs) asks again instead of standing for consent to personalised ads.
TEST_F(ConsentTest, AStoredValueThatIsNoAnswerAsksAgain) {
    // The check is called directly, without a dialog. For each refused value gdprChoice must read
    // "-1", so the stored text is not passed on.
    for (const char* stored : {"", "garbage", "PA", "0", "1"}) {
        SCOPED_TRACE(std::string("stored \"") + stored + "\"");
        Preferences::SetString("GDPR_npa", stored);
        EXPECT_FALSE(GDPRDialogController::CheckIfPlayerHasMadeChoice());
        EXPECT_EQ(GDPRDialogController::gdprChoice, "-1");
    }
    Preferences::SetInt("GDPR_npa", 1);
    EXPECT_FALSE(GDPRDialogController::CheckIfPlayerHasMadeChoice());
    for (const char* stored : {"pa", "npa"}) {
        Preferences::SetString("GDPR_npa", stored);
        EXPECT_TRUE(GDPRDialogController::CheckIfPlayerHasMadeChoice()) << stored;
        EXPECT_EQ(GDPRDialogController::gdprChoice, stored);
    }
}

// The backdrop dims the whole window whatever its shape: a phone held upright, a square, an ultra-wide
// monitor, and the taller shape the first screen's camera fit gives.
TEST_F(ConsentTest, TheBackdropCoversWindowsOfEveryShape) {
    // The sprite is registered by hand, as the fixture works from the source assets and not from
    // the built atlas. The backdrop's bounds rest on its size.
    platform::Sprite square; // the built atlas's "ui_dim": a 16-pixel square at the default pixels a unit
    square.name = "ui_dim";
    square.textureSize = {16, 16};
    square.rect = {0, 0, 16, 16};
    platform::Sprites::Add(square);
    GDPRDialogController* c = Open(false);
    ASSERT_NE(c, nullptr);
    engine.Step(kFrame);
    platform::Transform* area = c->transform().Find("BlackArea");
    ASSERT_NE(area, nullptr);
    auto* dim = area->gameObject().GetComponent<platform::SpriteRenderer>();
    ASSERT_NE(dim, nullptr);
    // The camera's size is half the view's height. At 3840x720 and size 5 the view is 10 units
    // high and 10 * 3840 / 720 = 53.3 wide; at 720x1280 and size 12.5 it is 25 high and about 14
    // wide. The backdrop has to cover both extremes.
    for (auto [w, h, size] : {std::tuple{720, 1280, 5.f}, {720, 1280, 12.5f}, {1000, 1000, 7.f},
                              {2560, 720, 5.f}, {3840, 720, 5.f}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " size " + std::to_string(size));
        platform::Screen::SetSize(w, h);
        camera->orthographicSize = size;
        // No frame is stepped after the resize, so the dialog gets no update in which to adapt its
        // backdrop.
        const platform::Bounds view = camera->ViewBounds(), b = dim->bounds();
        EXPECT_LE(b.min().x, view.min().x);
        EXPECT_LE(b.min().y, view.min().y);
        EXPECT_GE(b.max().x, view.max().x);
        EXPECT_GE(b.max().y, view.max().y);
    }
}

TEST_F(ConsentTest, ASecondDialogIsNotMadeWhileOneExists) {
    GDPRDialogController* first = Open(false);
    // The whole call is ignored, its argument included: the existing dialog keeps alwaysShow
    // false.
    GDPRDialogController::CreateInstance(true);
    EXPECT_EQ(GDPRDialogController::instance.Get(), first);
    EXPECT_FALSE(first->alwaysShow);
    std::vector<GDPRDialogController*> all;
    engine.FindObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
}

// Built in code without a backdrop and with pages that have no animator: the creation step hides the
// pages before their first frame, and every step skips what is missing.
TEST_F(ConsentTest, ADialogWithoutItsOptionalPartsStillWorks) {
    GameObject* root = engine.CreateObject("Bare");
    GameObject* p1 = engine.CreateObject("GDPRDialog1", &root->transform());
    GameObject* p2 = engine.CreateObject("GDPRDialog2", &root->transform());
    p1->AddComponent<GDPRDialog>();
    p2->AddComponent<GDPRDialog>();
    auto* c = root->AddComponent<GDPRDialogController>();
    // The server has a handler for one path only, so this address gets a 404 and the dialog goes
    // on with what it has. It is set before the first frame, where the fetch starts.
    c->url = hostile.Url("/status-none");
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    EXPECT_TRUE(p1->activeSelf());
    EXPECT_FALSE(p2->activeSelf());
    c->OnGDPRNo();
    EXPECT_FALSE(p1->activeSelf());
    EXPECT_TRUE(p2->activeSelf());
    c->OnGDPR2Agree();
    Seconds(1.1f);
    EXPECT_EQ(Preferences::GetString("GDPR_npa", ""), "npa");
    EXPECT_EQ(engine.Find("Bare"), nullptr);

    // A dialog with no pages at all, called directly without a frame in between. The answer must
    // still be stored, replacing the "npa" of the first dialog.
    GameObject* empty = engine.CreateObject("Empty");
    auto* e = empty->AddComponent<GDPRDialogController>();
    e->ShowDialog();
    e->OnGDPRNo();
    e->OnGDPR2Back();
    e->OnGDPRYes();
    EXPECT_EQ(Preferences::GetString("GDPR_npa", ""), "pa");
}
