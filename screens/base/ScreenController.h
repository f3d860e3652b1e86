#pragma once
// The base of every screen, board and dialog. On creation it fits the main camera to 14:10 and notes
// the world points of the screen's bottom and top edges; before its first frame it hands the scene's
// music to the music manager and sets up the ads. Its buttons report to it (ScreenButtonHandler); it
// pauses play through the game-time scale, wraps the ad calls and holds the pacing rule of full-screen
// ads on two clocks, fetches the cross-promotion and its picture, draws the mailing-list sign-up window
// and sends the address, stores the two volumes and flushes the preferences on quit.
#include <string>

#include "platform/Handle.h"
#include "platform/Math.h"
#include "platform/MessageArg.h"
#include "platform/Sequence.h"
#include "platform/audio/AudioClipRef.h"
#include "platform/gui/GuiClient.h"
#include "platform/gui/GuiSkin.h"
#include "screens/base/PromoImage.h"
#include "widgets/ScreenButtonHandler.h"

class ButtonController;
class GenericButton;

class ScreenController : public ScreenButtonHandler, public platform::GuiClient {
    NR_COMPONENT(ScreenController, ScreenButtonHandler)
public:
    static constexpr float kDelayPerInterstitial = 180.0f; // game clock between two full-screen ads
    static constexpr float kStartupGraceSeconds = 120.0f;  // real time before the first one
    static constexpr float kCloseSignupFlagDelay = 0.2f;
    static constexpr const char* kPromoPath = "/apps/promo/getPromo.php";
    static constexpr const char* kRegisterPath = "/subscribe/register.php";
    static constexpr const char* kSignupText =
        "Sign up to our mailing list to receive update and new releases news.  Enter your email in the field below.";

    platform::AudioClipRef musicAudioClip;
    platform::Vec3 bottomPosition;
    platform::Vec3 topPosition;
    bool isPaused = false;
    float mOriginalTimeScale = 1;
    platform::Ref<ButtonController> buttonController;
    platform::Ref<GenericButton> activeButton;
    std::string promoURL;
    platform::GuiSkin guiSkin;
    bool shouldShowSignupPopUp = false;
    bool isSignupPopUpOpen = false;
    float originalGUIWidth = 500;
    float originalGUIHeight = 300;
    platform::Vec3 guiScaleVector{0, 0, 0};
    float signupPopupWindowWidth = 300;
    float signupPopupWindowHeight = 250;
    std::string signupEmail;

    // Game clock at the last full-screen ad shown through AdMob or rewarded video started; real-time
    // clock at the last full-screen load request. For the whole process, so the pacing holds across scenes.
    static float lastInterstitialDisplayTimeInSeconds;
    static float lastInterstitialLoadRequestTimeInSeconds;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

    void ActivateButtonController();
    void HandleButtonPreClick(GenericButton& button) override;
    void HandleButtonClick(GenericButton& button) override;
    bool HandleTabbingLeft(GenericButton& button) override;
    bool HandleTabbingRight(GenericButton& button) override;
    bool HandleTabbingUp(GenericButton& button) override;
    bool HandleTabbingDown(GenericButton& button) override;

    void Pause(bool shouldPause);
    bool IsPaused() const { return isPaused; }

    void SetupAds();
    void ShowBannerAd(bool shouldBeOnTop);
    void HideBannerAd();
    void ShowInterstitial() { ShowInterstitial(false); }
    void ShowInterstitial(bool shouldIgnoreLastDisplayTime);
    bool IsInterstitialOpen() const;
    bool IsRewardAdAvailable() const;
    void ShowRewardAd();
    void DisposeAllAds();
    virtual void OnAdColonyVideoFinished(bool isFinished);
    void OpenPrivacyPolicy();

    virtual platform::Sequence GetPromo(std::string appName, std::string freeVersion, std::string os);
    virtual platform::Sequence OnPromoLoaded(std::string promoData);
    // Reached whether or not the picture arrived; one that did not is not loaded and 0 x 0.
    virtual void OnPromoImageLoaded(const PromoImage& texture);
    virtual platform::Sequence RegisterEmail(std::string email, std::string source);

    void OnGUI(platform::Gui& gui) override;
    void ShowSignupGUI(int windowID);
    void CloseSignupPopupFlag();

    void OnSoundVolumeChanged(float value);
    void OnMusicVolumeChanged(float value);

    // The key under which a promotion's display count is kept.
    static std::string PromoCountKey(const std::string& id) { return id + "displayCount"; }

protected:
    // The base steps, for subclasses whose own steps run them where their Part says so.
    void BaseAwake();
    void BaseStart();

private:
    platform::Gui* signupGui = nullptr; // only while OnGUI runs
};
