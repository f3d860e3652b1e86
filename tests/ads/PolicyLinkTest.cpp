/*
 * Clicks buttons on a PolicyLink, directly or through the consent dialog, and reads the outcome
 * from the pages recorded by InAppBrowser and the addresses recorded by Application. Both records
 * and the address launcher are static, so the fixture resets them around each test.
 */
#include "ConsentFixture.h"

#include "ads/PolicyLink.h"
#include "platform/Preferences.h"
#include "platform/services/Application.h"
#include "platform/services/InAppBrowser.h"
#include "platform/web/ServiceEndpoint.h"
#include "widgets/GenericButton.h"

using namespace platform;
using namespace consent_test;

namespace {

class PolicyLinkTest : public ConsentTest {
protected:
    PolicyLinkTest() {
        InAppBrowser::ClearHistory();
        Application::ClearOpenedUrls();
        // Stands in for the system's launcher and reports success, so a store address is recorded
        // without leaving the test. The destructor takes it out again because it is set for the
        // whole process.
        Application::SetUrlLauncher([](const std::string&) { return true; });
        link = engine.CreateObject("Links")->AddComponent<PolicyLink>();
    }
    ~PolicyLinkTest() override { Application::SetUrlLauncher(nullptr); }
    // The buttons differ in nothing but their object name, which is therefore what picks the
    // action: "PrivacyRateButton" triggers both the policy page and the store page.
    GenericButton& Button(const std::string& name) {
        return *engine.CreateObject(name)->AddComponent<GenericButton>();
    }
    PolicyLink* link = nullptr;
};

} // namespace

TEST_F(PolicyLinkTest, PrivacyOpensThePolicyPageInTheBrowserAndRateTheStorePage) {
    StartService();
    link->HandleButtonClick(Button("PrivacyButton"));
    ASSERT_EQ(InAppBrowser::History().size(), 1u);
    const auto& opened = InAppBrowser::History()[0];
    EXPECT_EQ(opened.url, service->Url("/links/policy.html?app=" + Application::Identifier()));
    EXPECT_TRUE(opened.options.displayURLAsPageTitle);
    // Looked at before the rate click, so the "yes" found later can only come from that click.
    EXPECT_FALSE(Preferences::HasKey("rate_dialog_player_has_rated"));

    link->HandleButtonClick(Button("RateButton"));
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), "market://details?id=" + Application::Identifier());
    EXPECT_EQ(Preferences::GetString("rate_dialog_player_has_rated", ""), "yes");
}

TEST_F(PolicyLinkTest, ButtonsDoNothingWhileTheConsentDialogIsOnScreen) {
    ServiceEndpoint::Current().SetBaseUrl("http://127.0.0.1:9");
    // The flag is static and set by hand here, with no dialog opened. It has to go back to false,
    // both for the second half of the test and for the tests that run after it.
    GDPRDialogController::isVisible = true;
    link->HandleButtonClick(Button("PrivacyRateButton"));
    EXPECT_TRUE(InAppBrowser::History().empty());
    EXPECT_TRUE(Application::OpenedUrls().empty());
    GDPRDialogController::isVisible = false;
    link->HandleButtonClick(Button("PrivacyRateButton")); // both
    EXPECT_EQ(InAppBrowser::History().size(), 1u);
    ASSERT_FALSE(Application::OpenedUrls().empty());
    EXPECT_EQ(Application::OpenedUrls().back(), "market://details?id=" + Application::Identifier());
}

TEST_F(PolicyLinkTest, LearnMoreOnTheDialogOpensTheAdsPolicyPage) {
    // With two PolicyLinks alive, one click could be answered twice, and the test expects exactly
    // one page. The link member must not be used after this.
    engine.Destroy(&link->gameObject()); // the dialog brings its own
    StartService();
    Open(false);
    ASSERT_TRUE(RunUntil([&] { return Shown(); }));
    Seconds(0.5f);
    Click("GDPRDialog1/LearnMoreButton");
    ASSERT_EQ(InAppBrowser::History().size(), 1u);
    EXPECT_NE(InAppBrowser::History()[0].url.find("/links/ads.html?app="), std::string::npos);
}
