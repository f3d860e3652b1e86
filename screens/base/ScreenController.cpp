/*
 * Runs what the screens have in common, with virtual steps that a subclass may replace. Awake and
 * Start go through BaseAwake and BaseStart, which record the screen's edges and the time scale
 * that Pause later restores. Ad calls go to AdMobController and VideoAdsController, and a static
 * display time carries the pacing from one screen to the next. The promotion is a chain: GetPromo
 * fetches the reply, OnPromoLoaded parses it and fetches the picture, OnPromoImageLoaded receives
 * the result. OnGUI draws the sign-up window through ShowSignupGUI, whose buttons hide it and
 * start a delayed CloseSignupPopupFlag.
 */
#include "screens/base/ScreenController.h"

#include <exception>

#include "ads/AdMobController.h"
#include "ads/PolicyLink.h"
#include "ads/VideoAdsController.h"
#include "audio/MusicManager.h"
#include "audio/SoundFxManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Random.h"
#include "platform/Time.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/web/ServiceEndpoint.h"
#include "platform/web/Url.h"
#include "platform/web/WebRequest.h"
#include "progress/Util.h"
#include "screens/base/PromoReply.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;

float ScreenController::lastInterstitialDisplayTimeInSeconds = 0;
float ScreenController::lastInterstitialLoadRequestTimeInSeconds = 0;

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
// A promotion picture is a small banner; a reply far larger than that is not one.
constexpr std::size_t kMaxPromoPictureBytes = std::size_t{4} << 20;
} // namespace

void ScreenController::Reflect(TypeBuilder<ScreenController>& b) {
    b.Field<&ScreenController::musicAudioClip>();
    b.Field<&ScreenController::activeButton>();
    b.Field<&ScreenController::originalGUIWidth>();
    b.Field<&ScreenController::originalGUIHeight>();
    b.Field<&ScreenController::signupPopupWindowWidth>();
    b.Field<&ScreenController::signupPopupWindowHeight>();
    b.Message<&ScreenController::Pause>("Pause");
    // ShowInterstitial is overloaded, so the cast picks the form without arguments, which keeps
    // the pacing checks on.
    b.Message<static_cast<void (ScreenController::*)()>(&ScreenController::ShowInterstitial)>("ShowInterstitial");
    b.Message<&ScreenController::HideBannerAd>("HideBannerAd");
    // ShowSignupGUI passes this same text to Invoke; a rename has to change both places.
    b.Message<&ScreenController::CloseSignupPopupFlag>("CloseSignupPopupFlag");
    b.Message<&ScreenController::OnSoundVolumeChanged>("OnSoundVolumeChanged");
    b.Message<&ScreenController::OnMusicVolumeChanged>("OnMusicVolumeChanged");
    b.Message<&ScreenController::OnAdColonyVideoFinished>("OnAdColonyVideoFinished");
    b.Message<&ScreenController::OnPromoLoaded>("OnPromoLoaded");
}

void ScreenController::Awake() { BaseAwake(); }
void ScreenController::Start() { BaseStart(); }

void ScreenController::BaseAwake() {
    // The camera is fitted before the edges are read, because the world points below depend on its
    // view.
    Util::FitAspectRatio(14, 10, nullptr);
    if (Camera* cam = Camera::main()) {
        bottomPosition = cam->ScreenToWorldPoint({0, 0, 0});
        topPosition = cam->ScreenToWorldPoint({0, static_cast<float>(Screen::height()), 0});
    } else {
        Log::Warning("ScreenController on ", gameObject().name, ": no main camera; the screen's edges stay at the origin");
    }
}

void ScreenController::BaseStart() {
    // Taken once here and not in Pause, so pausing twice cannot store 0 as the scale to return to.
    // Until this runs the field holds 1.
    mOriginalTimeScale = Time::timeScale();
    if (MusicManager* music = MusicManager::GetInstance()) {
        Log::Info("screenController.musicAudioClip=", musicAudioClip.IsSet() ? musicAudioClip.Name() : std::string("null"));
        if (musicAudioClip.IsSet()) {
            music->SwapMusic(musicAudioClip);
            // Hands the manager its own current on/off state, so changing the clip does not ask
            // for a different one.
            music->TurnOn(music->IsOn(), false);
        }
    }
    // Outside the music check: the ads are set up even when there is no music manager or no clip.
    SetupAds();
}

void ScreenController::OnEnable() {
    // OnDisable undoes this registration, so the two must stay a pair; both do nothing when there
    // is no current GuiSystem.
    if (GuiSystem* gui = GuiSystem::Current()) gui->Register(*this, this);
}

void ScreenController::OnDisable() {
    if (GuiSystem* gui = GuiSystem::Current()) gui->Unregister(*this);
}

void ScreenController::OnApplicationQuit() {
    Preferences::Save();
    Log::Info("OnApplicationQuit");
}

void ScreenController::ActivateButtonController() {
    buttonController = GetComponent<ButtonController>();
    ButtonController* bc = buttonController.Get();
    if (bc && activeButton) {
        // Highlights are cleared before the choice is made, so the clearing cannot undo it.
        // Without a ButtonController or an active button nothing changes.
        bc->UnhighlightAll();
        bc->SetActiveButton(activeButton.Get());
    }
}

void ScreenController::HandleButtonPreClick(GenericButton&) { Log::Info("ScreenController::HandleButtonPreClick"); }
void ScreenController::HandleButtonClick(GenericButton& button) { Log::Info(button.gameObject().name); }
// The base has no tabbing move of its own, so all four directions answer false until a subclass
// overrides them.
bool ScreenController::HandleTabbingLeft(GenericButton&) { return false; }
bool ScreenController::HandleTabbingRight(GenericButton&) { return false; }
bool ScreenController::HandleTabbingUp(GenericButton&) { return false; }
bool ScreenController::HandleTabbingDown(GenericButton&) { return false; }

void ScreenController::Pause(bool shouldPause) {
    Log::Info("ScreenController shouldPause=", TrueFalse(shouldPause));
    isPaused = shouldPause;
    Time::SetTimeScale(shouldPause ? 0.0f : mOriginalTimeScale);
}

void ScreenController::SetupAds() {
    const float now = Time::realtimeSinceStartup();
    // Logged before the stamp is overwritten, otherwise the difference would come out as 0. It is
    // only reported and does not hold back the request.
    Log::Info("deltaSecondsSinceLastInterstitialLoadRequest=", now - lastInterstitialLoadRequestTimeInSeconds);
    lastInterstitialLoadRequestTimeInSeconds = now;
    // Each ad call has its own try block, here or inside ShowBannerAd, so a failure of one kind
    // still lets the next be set up.
    try {
        AdMobController::CreateFullscreen();
    } catch (const std::exception& e) {
        Log::Warning("ScreenController::SetupAds CreateFullscreen: ", e.what());
    }
    ShowBannerAd(true);
    try {
        AdMobController::CreateRewardBasedVideo();
    } catch (const std::exception& e) {
        Log::Warning("ScreenController::SetupAds CreateRewardBasedVideo: ", e.what());
    }
}

void ScreenController::ShowBannerAd(bool shouldBeOnTop) {
    try {
        if (shouldBeOnTop) AdMobController::ShowTopBannerAd();
        else AdMobController::ShowBannerAd();
    } catch (const std::exception& e) {
        Log::Warning("ScreenController::ShowBannerAd: ", e.what());
    }
}

void ScreenController::HideBannerAd() {
    AdMobController::HideBannerAd();
    Log::Info("********** ScreenController::HideBannerAd");
}

// Shows a full-screen ad if pacing allows it and one is loaded. Passing true skips both the
// startup grace and the gap between ads, but an ad must still be ready. Exceptions from the ad
// calls end in a log line and do not reach the caller.
void ScreenController::ShowInterstitial(bool shouldIgnoreLastDisplayTime) {
    Log::Info("InterstitialRoutine  ScreenController::ShowInterstitial shouldIgnoreLastDisplayTime=",
              TrueFalse(shouldIgnoreLastDisplayTime));
    const float now = Time::time();
    const float delta = now - lastInterstitialDisplayTimeInSeconds;
    Log::Info("InterstitialRoutine now=", now, " lastInterstitialDisplayTimeInSeconds=", lastInterstitialDisplayTimeInSeconds,
              " deltaSecondsSinceLastInterstitial=", delta, " Time.time=", Time::time());
    Log::Info("InterstitialRoutine Time.time > delayPerInterstitial=", TrueFalse(Time::time() > kDelayPerInterstitial),
              " deltaSecondsSinceLastInterstitial < delayPerInterstitial=", TrueFalse(delta < kDelayPerInterstitial));
    if (!shouldIgnoreLastDisplayTime) {
        // The grace period is measured in real time, while the gap below is measured on the game
        // clock.
        if (Time::realtimeSinceStartup() < kStartupGraceSeconds) {
            Log::Info("InterstitialRoutine not showing interstitial because it is too early after the start of the application");
            return;
        }
        // With the last ad at game time 300, a call at 450 gives 150 and is refused, while one at
        // 480 gives 180 and passes. Before any ad the stored time is 0, so the first one also
        // needs 180 seconds of game clock, not just the 120 of real time.
        if (delta < kDelayPerInterstitial) {
            Log::Info("InterstitialRoutine not showing interstitial because deltaSecondsSinceLastInterstitial was less than ",
                      kDelayPerInterstitial);
            return;
        }
    }
    Log::Info("InterstitialRoutine picking interstitial");
    try {
        if (AdMobController::IsFullscreenLoaded()) {
            // Banner, music and sounds are stopped before the ad opens, so they do not run on
            // beneath it.
            HideBannerAd();
            if (MusicManager* music = MusicManager::GetInstance()) music->StopMusic();
            if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->StopAllSounds();
            Log::Info("InterstitialRoutine  ScreenController::ShowInterstitial chosing AdMob");
            AdMobController::ShowFullscreen();
            // Set only after ShowFullscreen has returned: if that call throws, the old time stays
            // and the next attempt is not held back by an ad that failed.
            lastInterstitialDisplayTimeInSeconds = now;
            return;
        }
        // The draw comes first, so VideoAdsController is asked whether it has an ad only when the
        // number is below 80.
        if (Random::Range(0, 100) < 80 && VideoAdsController::IsFullscreenLoaded()) {
            Log::Info("InterstitialRoutine  ScreenController::ShowInterstitial chosing VideoAds");
            VideoAdsController::ShowFullscreen();
            return;
        }
        if (AdMobController::IsFullscreenLoaded()) {
            if (MusicManager* music = MusicManager::GetInstance()) music->StopMusic();
            if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->StopAllSounds();
            HideBannerAd();
            AdMobController::ShowFullscreen();
            lastInterstitialDisplayTimeInSeconds = now;
        }
    } catch (const std::exception& e) {
        Log::Warning("InterstitialRoutine ad call failed: ", e.what());
    }
}

bool ScreenController::IsInterstitialOpen() const { return AdMobController::IsInterstitialOpen(); }
bool ScreenController::IsRewardAdAvailable() const { return AdMobController::IsRewardReady(); }

void ScreenController::ShowRewardAd() {
    // A rewarded video restarts the same wait: one started at game time 500 makes
    // ShowInterstitial(false) refuse until 680. The time is set before the call, so it counts even
    // if the video fails to start.
    lastInterstitialDisplayTimeInSeconds = Time::time();
    AdMobController::ShowRewardVideo();
}

void ScreenController::DisposeAllAds() { AdMobController::DisposeAllAds(); }
void ScreenController::OnAdColonyVideoFinished(bool) { Log::Info("On AdColonyVideo Finished"); }
void ScreenController::OpenPrivacyPolicy() { PolicyLink::OpenLink(); }

// The texts are taken by value because the coroutine outlives the call; references could dangle
// once it suspends. On a failed request the chain ends here and OnPromoLoaded is not reached.
Sequence ScreenController::GetPromo(std::string appName, std::string freeVersion, std::string os) {
    const ServiceEndpoint& service = ServiceEndpoint::Current();
    Log::Info("getPromo ", service.Url(kPromoPath, {{"app", appName}, {"freeVersion", freeVersion}, {"os", os}}));
    auto request = service.Get(kPromoPath, {{"app", appName}, {"freeVersion", freeVersion}, {"os", os}});
    co_await WaitDone(request);
    if (!request->Succeeded()) {
        Log::Info("GetPromo error ", request->Error());
        co_return;
    }
    StartSequence(OnPromoLoaded(request->Text()));
}

Sequence ScreenController::OnPromoLoaded(std::string promoData) {
    Log::Info("OnPromoLoaded promoData=", promoData);
    std::string why;
    std::optional<PromoReply> reply = PromoReply::Parse(promoData, why);
    if (!reply) {
        if (!why.empty()) Log::Warning("OnPromoLoaded ignored: ", why);
        co_return;
    }
    const std::string key = PromoCountKey(reply->id);
    // Counted once the reply is accepted, before the picture is fetched, so a failed picture still
    // counts. For the identifier "abc" the key is "abcdisplayCount", and a first reply takes it
    // from 0 to 1.
    Preferences::SetInt(key, Preferences::GetInt(key, 0) + 1);
    Log::Info("loading promo image from ", reply->pictureUrl);
    // The cap is 4 << 20, or 4,194,304 bytes.
    auto request = WebRequest::Get(reply->pictureUrl, {}, WebRequest::kDefaultTimeoutSeconds, kMaxPromoPictureBytes);
    co_await WaitDone(request);
    // A failure is logged but does not end the sequence, because OnPromoImageLoaded has to be
    // reached either way.
    if (!request->Succeeded()) Log::Info("loading promo image failed: ", request->Error());
    // Set before OnPromoImageLoaded, so an override can already read the link there. It may be
    // empty, which callers must allow for.
    promoURL = reply->link;
    OnPromoImageLoaded(PromoImage::FromReply(request->Succeeded(), request->Bytes(), request->ContentType()));
}

void ScreenController::OnPromoImageLoaded(const PromoImage& texture) {
    Log::Info("OnPromoImageLoaded texture.width=", texture.width);
}

Sequence ScreenController::RegisterEmail(std::string email, std::string source) {
    const ServiceEndpoint& service = ServiceEndpoint::Current();
    // The address is the player's: the log keeps the request without its query.
    Log::Info("RegisterEmail ", UrlForLog(service.Url(kRegisterPath, {{"email", email}, {"source", source}})));
    auto request = service.Get(kRegisterPath, {{"email", email}, {"source", source}});
    co_await WaitDone(request);
    if (!request->Succeeded()) {
        Log::Info("RegisterEmail error ", request->Error(), request->Text().empty() ? "" : " ", request->Text());
    } else if (request->Text().find("error") != std::string::npos) {
        Log::Info("RegisterEmail error ", request->Text());
    } else {
        Log::Info("RegisterEmail ok ", request->Text());
    }
}

void ScreenController::OnGUI(Gui& gui) {
    if (!shouldShowSignupPopUp) return;
    gui.SetMatrix(GuiMatrix::Scale(guiScaleVector));
    gui.SetSkin(guiSkin);
    // The window callback receives only an id, so the Gui is lent to it through this field and
    // taken back after the Window call. Outside that span ShowSignupGUI finds null and returns.
    signupGui = &gui;
    // Centred across the unscaled layout: with the default widths x is 500 / 2 - 300 / 2 = 100,
    // and the matrix set above does the scaling.
    const GuiRect rect{originalGUIWidth / 2 - signupPopupWindowWidth / 2, 10, signupPopupWindowWidth, signupPopupWindowHeight};
    gui.Window(0, rect, [this](int id) { ShowSignupGUI(id); }, "Signup");
    signupGui = nullptr;
}

void ScreenController::ShowSignupGUI(int) {
    Gui* gui = signupGui;
    if (!gui) return;
    const float w = signupPopupWindowWidth, h = signupPopupWindowHeight;
    gui->Label({30, 30, w - 60, 80}, kSignupText);
    // The edited text is stored back on each pass, since the field is drawn afresh from
    // signupEmail. At the default width of 300 it starts at x = 25.
    signupEmail = gui->TextField({(w - 250) / 2, 100, 250, 30}, signupEmail, 30);
    if (gui->Button({(w - 150) / 2, h - 120, 150, 30}, "Cancel")) {
        shouldShowSignupPopUp = false;
        // The window is hidden at once, but isSignupPopUpOpen is cleared only 0.2 seconds later,
        // so code that tests the flag does not see the sign-up as closed in the moment of the
        // click.
        Invoke("CloseSignupPopupFlag", kCloseSignupFlagDelay);
    }
    if (gui->Button({(w - 150) / 2, h - 70, 150, 30}, "Sign me up!")) {
        shouldShowSignupPopUp = false;
        StartSequence(RegisterEmail(signupEmail, "hopper_lane"));
        Invoke("CloseSignupPopupFlag", kCloseSignupFlagDelay);
    }
}

void ScreenController::CloseSignupPopupFlag() { isSignupPopUpOpen = false; }

void ScreenController::OnSoundVolumeChanged(float value) {
    // The value arrives as a percentage: 75 becomes 0.75. It is not clamped here, and it is stored
    // even when there is no sound manager to apply it.
    const float volume = value / 100.0f;
    if (SoundFxManager* sfx = SoundFxManager::GetInstance()) sfx->SetGlobalVolume(volume);
    Preferences::SetFloat("soundVolume", volume);
    Log::Info("globalSoundVolume=", volume);
}

void ScreenController::OnMusicVolumeChanged(float value) {
    const float volume = value / 100.0f;
    Preferences::SetFloat("musicVolume", volume);
    Log::Info("globalMusicVolume=", volume);
    if (MusicManager* music = MusicManager::GetInstance()) music->SetGlobalVolume(volume);
}
