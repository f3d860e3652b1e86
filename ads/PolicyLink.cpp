/*
 * Opens the privacy and ads policy pages in the in-app browser and the app's store page outside
 * it. Requests come as button clicks, sorted by name, or as messages that call the NonStatic
 * methods; both end in the same three Open methods. Policy pages need a service address, the store
 * page does not.
 */
#include "ads/PolicyLink.h"

#include <string>

#include "ads/GDPRDialogController.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/services/Application.h"
#include "platform/services/InAppBrowser.h"
#include "platform/web/ServiceEndpoint.h"
#include "widgets/GenericButton.h"

using namespace platform;

void PolicyLink::Reflect(TypeBuilder<PolicyLink>& b) {
    // The text must match what GDPRDialogController::OnLearnMoreButtonClicked sends to the scene.
    b.Message<&PolicyLink::OnGDPRLearnMoreClicked>("OnGDPRLearnMoreClicked")
        .Message<&PolicyLink::NonStaticOpenPrivacyPolicyLink>("NonStaticOpenPrivacyPolicyLink")
        .Message<&PolicyLink::NonStaticOpenGDPRLink>("NonStaticOpenGDPRLink")
        .Message<&PolicyLink::NonStaticOpenPrivacyPolicyLinkOnRateYes>("NonStaticOpenPrivacyPolicyLinkOnRateYes");
}

namespace {
void OpenServicePage(const char* path) {
    InAppBrowser::DisplayOptions options;
    options.displayURLAsPageTitle = true;
    // The app's identifier goes along as the "app" parameter. An empty result means there is no
    // service address, and nothing is opened.
    const std::string url = ServiceEndpoint::Current().Url(path, {{"app", Application::Identifier()}});
    if (url.empty()) {
        Log::Info("PolicyLink: no web service address; ", path, " not opened");
        return;
    }
    InAppBrowser::OpenURL(url, options);
}
} // namespace

void PolicyLink::HandleButtonClick(GenericButton& button) {
    const std::string& name = button.gameObject().name;
    Log::Info("PolicyLink :::HandleButtonClick ", name);
    // While the consent dialog is up, these buttons do nothing. The dialog's own link still works
    // because it arrives as a message and skips this test.
    if (GDPRDialogController::isVisible) return;
    // Matches any part of the name, case included, and the two tests are independent: a name with
    // both words opens both.
    if (name.find("Privacy") != std::string::npos) OpenLink();
    if (name.find("Rate") != std::string::npos) OpenRateLink();
}

void PolicyLink::OpenLink() {
    Log::Info("PolicyLink :OpenLink");
    OpenServicePage(kPrivacyPath);
}

void PolicyLink::OpenGDPRLink() {
    Log::Info("PolicyLink :OpenGDPRLink");
    OpenServicePage(kAdsPolicyPath);
}

void PolicyLink::OpenRateLink() {
    Log::Info(Application::ProductName(), " ", Application::Identifier());
    // Records that the player went to rate, before the store opens; whether a rating follows is
    // not known here.
    Preferences::SetString(kRatedKey, "yes");
    Application::OpenURL("market://details?id=" + Application::Identifier());
}

void PolicyLink::NonStaticOpenPrivacyPolicyLink() {
    Log::Info("PolicyLink :NonStaticOpenPrivacyPolicyLink");
    OpenLink();
}

void PolicyLink::NonStaticOpenGDPRLink() {
    Log::Info("PolicyLink :NonStaticOpenGDPRLink");
    OpenGDPRLink();
}

// Leads to the store page and sets the rated mark, both through OpenRateLink.
void PolicyLink::NonStaticOpenPrivacyPolicyLinkOnRateYes() {
    Log::Info(Application::ProductName(), " ", Application::Identifier());
    OpenRateLink();
}

void PolicyLink::OnGDPRLearnMoreClicked() {
    Log::Info("PolicyLink::OnGDPRLearnMoreClicked");
    OpenGDPRLink();
}
