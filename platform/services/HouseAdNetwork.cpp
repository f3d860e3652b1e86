/*
 * Plays the part of an ad network on the desktop, with load results that are scripted or drawn at
 * random. The network owns one HouseAdCore holding the settings, the queue, the scripts and the
 * single full-screen slot; ad objects point to it weakly. A load or show changes state at once and
 * posts its events to the queue, which delivers them in a later frame. The queue also calls Tick
 * each frame to give rewards and close ads on time, while CurrentScreen, PressClose and Tap serve
 * whoever draws the ads.
 */
#include "platform/services/HouseAdNetwork.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/services/Application.h"
#include "platform/services/FrameQueue.h"

namespace platform {

using Outcome = HouseAdNetwork::Outcome;

class HouseBanner;
class HouseInterstitial;
class HouseRewarded;

// State shared by the network and its ads. It holds banners and the open ad weakly, so a caller
// dropping its last reference really ends them; only the rewarded video is owned here.
struct HouseAdCore {
    // The full-screen ad now showing. Only the pointer that matches kind is set, so locking the
    // other gives null and code may try both.
    struct Open {
        AdKind kind = AdKind::Interstitial;
        std::weak_ptr<HouseInterstitial> interstitial;
        std::weak_ptr<HouseRewarded> video;
        float openedAt = 0;
        bool rewardGiven = false;
    };

    explicit HouseAdCore(HouseAdSettings s) : settings(std::move(s)), rng(settings.seed) {}

    // Throws the oldest scripted message for this call, if there is one. It is removed before the
    // throw, so two messages scripted for BannerShow fail the next two shows and the third goes
    // through.
    void Check(AdCall call) {
        auto it = throws.find(call);
        if (it == throws.end() || it->second.empty()) return;
        std::string message = std::move(it->second.front());
        it->second.pop_front();
        throw std::runtime_error(message);
    }

    // Decides how a load will end. A scripted outcome is used first and takes no random draw;
    // otherwise a fill of 0.25 accepts a draw of 0.1 and rejects 0.6. A negative latency means the
    // one in the settings, and a failure without a message gets the default text.
    Outcome Next(AdKind kind) {
        Outcome o;
        auto it = scripted.find(kind);
        if (it != scripted.end() && !it->second.empty()) {
            o = std::move(it->second.front());
            it->second.pop_front();
        } else {
            std::uniform_real_distribution<float> draw(0.0f, 1.0f);
            // The second test makes a fill of 1 certain even if the draw rounds up to 1.0; a fill
            // of 0 never succeeds because no draw is below 0.
            o.fill = draw(rng) < std::clamp(settings.fill, 0.0f, 1.0f) || settings.fill >= 1.0f;
        }
        if (o.latencySeconds < 0) o.latencySeconds = settings.latencySeconds;
        if (!o.fill && o.message.empty()) o.message = settings.failureMessage;
        return o;
    }

    float Elapsed() const { return open ? Time::realtimeSinceStartup() - open->openedAt : 0; }
    // The small slack keeps float rounding from delaying the button by a frame. It is false with
    // no ad open, which PressClose relies on.
    bool CloseButtonShows() const { return open && Elapsed() + 1e-4f >= settings.closeButtonDelaySeconds; }

    // Tick and Close are defined after the ad classes because they raise events on them and need
    // the complete types.
    void Tick();
    void Close();
    void OpenClickUrl() const {
        if (!settings.clickUrl.empty()) Application::OpenURL(settings.clickUrl);
    }

    // Must stay declared before rng: members are built in this order, and rng takes its seed from
    // settings.
    HouseAdSettings settings;
    FrameQueue queue;
    std::mt19937 rng;
    int screenWidth = 1280;
    int screenHeight = 720;
    bool initialized = false;
    bool pauseOnBackground = false;
    bool muted = false;
    float volume = 1;
    RequestConfiguration config;
    std::vector<HouseAdNetwork::LoadRecord> loads;
    std::map<AdKind, std::deque<Outcome>> scripted;
    std::map<AdCall, std::deque<std::string>> throws;
    std::vector<std::weak_ptr<HouseBanner>> banners;
    std::shared_ptr<HouseRewarded> rewarded;
    // One slot for both full-screen kinds, so an interstitial and a video cannot be open together.
    std::optional<Open> open;
};

namespace {

// Posts fn(ad) for a later frame; dropped if the ad is gone or destroyed by then.
template <class Ad, class Fn> void Raise(HouseAdCore& core, const std::shared_ptr<Ad>& ad, Fn fn, float delay = 0) {
    // The queued call does not keep the ad alive. Once locked, though, the ad lasts until fn
    // returns, even if a handler drops the caller's last reference.
    std::weak_ptr<Ad> weak = ad;
    core.queue.Post(
        [weak, fn = std::move(fn)] {
            auto self = weak.lock();
            if (self && !self->destroyed) fn(*self);
        },
        delay);
}

// Answers a load in a later frame; a newer load or a Destroy in between makes it void.
template <class Ad> void ScheduleLoad(HouseAdCore& core, const std::shared_ptr<Ad>& ad, AdKind kind) {
    Outcome o = core.Next(kind);
    // Two loads in a row get generations 1 and 2; when the first answer arrives it finds 2 instead
    // of 1 and is ignored. An ad that was already loaded is given up at once, not when the new
    // answer comes.
    uint64_t generation = ++ad->generation;
    ad->loaded = false;
    // A scripted outcome may never answer: the ad then stays unloaded and raises neither event.
    if (!o.answers) return;
    Raise(
        core, ad,
        [generation, o](Ad& self) {
            if (self.generation != generation) return;
            if (o.fill) {
                // Set before the event so that a handler can call Show straight away.
                self.loaded = true;
                self.OnAdLoaded.Invoke();
            } else {
                self.OnAdFailedToLoad.Invoke(o.message);
            }
        },
        o.latencySeconds);
}

int Round(float v) { return static_cast<int>(std::lround(v)); }

// The network behind an ad object, after the scripted check of the call; null once the network was
// replaced, which leaves the ad inert.
std::shared_ptr<HouseAdCore> LiveCore(const std::weak_ptr<HouseAdCore>& core, AdCall call) {
    // The check runs before the caller changes anything, so a scripted throw leaves the ad's state
    // as it was and records no load.
    auto c = core.lock();
    if (c) c->Check(call);
    return c;
}

} // namespace

// Must be owned by a shared_ptr, as NewBanner does, because LoadAd calls shared_from_this.
// Visibility and loading are independent: Hide before the answer arrives keeps the banner off the
// screen, and a later Show brings it up without another load.
class HouseBanner : public BannerView, public std::enable_shared_from_this<HouseBanner> {
public:
    HouseBanner(std::weak_ptr<HouseAdCore> core, std::string unitId, AdSize size, AdPosition position, int x, int y)
        : core(std::move(core)), unitId(std::move(unitId)), size(size), position(position), x(x), y(y) {}

    void LoadAd(const AdRequest& request) override {
        auto c = Core(AdCall::BannerLoad);
        if (!c || Gone("LoadAd")) return;
        c->loads.push_back({AdKind::Banner, unitId, request});
        ScheduleLoad(*c, shared_from_this(), AdKind::Banner);
    }
    void Show() override {
        if (Core(AdCall::BannerShow) && !Gone("Show")) visible = true;
    }
    void Hide() override {
        if (Core(AdCall::BannerHide) && !Gone("Hide")) visible = false;
    }
    void Destroy() override {
        if (!Core(AdCall::BannerDestroy)) return;
        destroyed = true;
        loaded = false;
        // Makes an answer still on its way stale, in addition to the destroyed test in Raise.
        ++generation;
    }
    // Depends on the size kind, screen and density, not on a loaded ad, so a layout can reserve
    // the space before the answer comes. It is 0 once the network is gone.
    float GetHeightInPixels() override {
        auto c = Core(AdCall::BannerHeight);
        return c ? static_cast<float>(Rect(*c).height) : 0.0f;
    }

    // Works out the banner's place in pixels from the current screen and settings on every call,
    // so a new screen size takes effect without touching the banner.
    HouseAdNetwork::PixelRect Rect(const HouseAdCore& c) const {
        const float ppd = c.settings.pixelsPerDp;
        const float screenHeightDp = static_cast<float>(c.screenHeight) / ppd;
        HouseAdNetwork::PixelRect r;
        switch (size.kind) {
        case AdSize::Kind::Banner:
            r.width = Round(320 * ppd);
            r.height = Round(50 * ppd);
            break;
        case AdSize::Kind::SmartBanner:
            r.width = c.screenWidth;
            // The height steps with the screen height in dp. A 720 pixel screen at 2 pixels per dp
            // is 360 dp high, giving 32 dp or 64 pixels; at 1 pixel per dp it is 720 dp, giving 50
            // pixels.
            r.height = Round((screenHeightDp <= 400 ? 32 : screenHeightDp <= 720 ? 50 : 90) * ppd);
            break;
        case AdSize::Kind::AnchoredAdaptive:
            r.width = std::min(c.screenWidth, Round(static_cast<float>(size.widthDp) * ppd));
            // 15% of the screen height, held between 50 and 90 dp: 360 dp gives 54 dp, which is
            // 108 pixels at 2 pixels per dp.
            r.height = Round(std::clamp(screenHeightDp * 0.15f, 50.0f, 90.0f) * ppd);
            break;
        }
        switch (position) {
        case AdPosition::Top:
            r.x = (c.screenWidth - r.width) / 2;
            r.y = 0;
            break;
        case AdPosition::Bottom:
            // Centred: an 800 pixel wide banner on a 1280 pixel screen starts at x = 240.
            r.x = (c.screenWidth - r.width) / 2;
            r.y = c.screenHeight - r.height;
            break;
        case AdPosition::Custom:
            r.x = x;
            r.y = y;
            break;
        }
        return r;
    }

    bool Drawn() const { return loaded && visible && !destroyed; }

    uint64_t generation = 0;
    bool loaded = false;
    bool visible = true; // a banner view shows as soon as it has an ad, unless hidden
    bool destroyed = false;

private:
    std::shared_ptr<HouseAdCore> Core(AdCall call) { return LiveCore(core, call); }
    bool Gone(const char* what) const {
        if (destroyed) Log::Warning("HouseAdNetwork: BannerView.", what, " after Destroy is ignored");
        return destroyed;
    }

    std::weak_ptr<HouseAdCore> core;
    std::string unitId;
    AdSize size;
    AdPosition position;
    int x, y;
};

class HouseInterstitial : public InterstitialAd, public std::enable_shared_from_this<HouseInterstitial> {
public:
    HouseInterstitial(std::weak_ptr<HouseAdCore> core, std::string unitId) : core(std::move(core)), unitId(std::move(unitId)) {}

    void LoadAd(const AdRequest& request) override {
        auto c = Core(AdCall::InterstitialLoad);
        if (!c || Gone("LoadAd")) return;
        c->loads.push_back({AdKind::Interstitial, unitId, request});
        ScheduleLoad(*c, shared_from_this(), AdKind::Interstitial);
    }
    bool IsLoaded() override { return Core(AdCall::InterstitialIsLoaded) && loaded && !destroyed; }
    void Show() override {
        auto c = Core(AdCall::InterstitialShow);
        if (!c || Gone("Show")) return;
        if (!loaded) {
            Log::Warning("HouseAdNetwork: interstitial shown before it loaded");
            return;
        }
        // Tested before loaded is cleared, so a refused show keeps the ad ready for another try.
        if (c->open) {
            Log::Warning("HouseAdNetwork: another full-screen ad is open");
            return;
        }
        loaded = false; // one show per load
        HouseAdCore::Open o;
        o.kind = AdKind::Interstitial;
        o.interstitial = weak_from_this();
        o.openedAt = Time::realtimeSinceStartup();
        c->open = o;
        Raise(*c, shared_from_this(), [](HouseInterstitial& self) { self.OnAdOpening.Invoke(); });
    }
    void Destroy() override {
        auto c = Core(AdCall::InterstitialDestroy);
        if (!c) return;
        destroyed = true;
        loaded = false;
        ++generation;
        // Destroying the ad while it is open frees the slot at once and raises no OnAdClosed. The
        // comparison leaves the slot alone when another ad holds it; for a video the lock is null
        // and never equals this.
        if (c->open && c->open->interstitial.lock().get() == this) c->open.reset();
    }

    uint64_t generation = 0;
    bool loaded = false;
    bool destroyed = false;

private:
    std::shared_ptr<HouseAdCore> Core(AdCall call) { return LiveCore(core, call); }
    bool Gone(const char* what) const {
        if (destroyed) Log::Warning("HouseAdNetwork: InterstitialAd.", what, " after Destroy is ignored");
        return destroyed;
    }

    std::weak_ptr<HouseAdCore> core;
    std::string unitId;
};

// The one video object that every RewardedVideo call returns. It has no unit id of its own: each
// load names one, and a new load may start while the previous video is still open.
class HouseRewarded : public RewardedVideoAd, public std::enable_shared_from_this<HouseRewarded> {
public:
    explicit HouseRewarded(std::weak_ptr<HouseAdCore> core) : core(std::move(core)) {}

    void LoadAd(const AdRequest& request, const std::string& unitId) override {
        auto c = Core(AdCall::RewardedLoad);
        if (!c) return;
        c->loads.push_back({AdKind::Rewarded, unitId, request});
        ScheduleLoad(*c, shared_from_this(), AdKind::Rewarded);
    }
    bool IsLoaded() override { return Core(AdCall::RewardedIsLoaded) && loaded; }
    void Show() override {
        auto c = Core(AdCall::RewardedShow);
        if (!c) return;
        if (!loaded) {
            Log::Warning("HouseAdNetwork: rewarded video shown before it loaded");
            return;
        }
        if (c->open) {
            Log::Warning("HouseAdNetwork: another full-screen ad is open");
            return;
        }
        loaded = false;
        HouseAdCore::Open o;
        o.kind = AdKind::Rewarded;
        o.video = weak_from_this();
        o.openedAt = Time::realtimeSinceStartup();
        c->open = o;
        auto self = shared_from_this();
        // Posting order matters: equal due times run in the order posted, so OnAdOpening comes
        // before OnAdStarted.
        Raise(*c, self, [](HouseRewarded& s) { s.OnAdOpening.Invoke(); });
        Raise(*c, self, [](HouseRewarded& s) { s.OnAdStarted.Invoke(); });
    }

    uint64_t generation = 0;
    bool loaded = false;
    bool destroyed = false; // the shared video object is never destroyed

private:
    std::shared_ptr<HouseAdCore> Core(AdCall call) { return LiveCore(core, call); }

    std::weak_ptr<HouseAdCore> core;
};

// Moves the open ad along by real time. With rewardedSeconds 5 and autoCloseSeconds 2, a video
// gives its reward at 5 s and closes at 7 s, while an interstitial closes at 2 s. An
// autoCloseSeconds of 0 leaves closing to PressClose.
void HouseAdCore::Tick() {
    if (!open) return;
    const float elapsed = Elapsed() + 1e-4f;
    if (open->kind == AdKind::Interstitial) {
        if (settings.autoCloseSeconds > 0 && elapsed >= settings.autoCloseSeconds) Close();
        // Needed after Close, which empties open; the lines below read it.
        return;
    }
    if (!open->rewardGiven && elapsed >= settings.rewardedSeconds) {
        // Marks the reward as given so later frames do not repeat it. A video closed before this
        // point raises OnAdClosed without OnAdRewarded.
        open->rewardGiven = true;
        if (auto video = open->video.lock()) {
            Reward reward{settings.rewardType, settings.rewardAmount};
            Raise(*this, video, [reward](HouseRewarded& s) { s.OnAdRewarded.Invoke(reward); });
        }
    }
    if (open->rewardGiven && settings.autoCloseSeconds > 0 && elapsed >= settings.rewardedSeconds + settings.autoCloseSeconds)
        Close();
}

// Copies the slot before clearing it, since the pointers are still needed to raise the event. The
// slot is already free when OnAdClosed runs, so its handler can show the next ad.
void HouseAdCore::Close() {
    if (!open) return;
    Open o = *open;
    open.reset();
    if (auto ad = o.interstitial.lock()) Raise(*this, ad, [](HouseInterstitial& s) { s.OnAdClosed.Invoke(); });
    if (auto video = o.video.lock()) Raise(*this, video, [](HouseRewarded& s) { s.OnAdClosed.Invoke(); });
}

// ---------------------------------------------------------------- the network

HouseAdNetwork::HouseAdNetwork(HouseAdSettings settings) : core(std::make_shared<HouseAdCore>(std::move(settings))) {
    // The core owns the video and the video refers back weakly; two strong references would keep
    // both alive forever.
    core->rewarded = std::make_shared<HouseRewarded>(core);
    HouseAdCore* c = core.get();
    // The raw pointer is valid for as long as the queue calls it, because the queue is a member of
    // the core. A shared_ptr captured here would make the core own itself.
    core->queue.onFrame = [c] { c->Tick(); };
}

HouseAdNetwork::~HouseAdNetwork() = default;

void HouseAdNetwork::Initialize(std::function<void()> onComplete) {
    core->Check(AdCall::Initialize);
    core->initialized = true;
    // The initialized flag is set within the call; only the callback waits for a later frame. A
    // null callback is allowed.
    if (onComplete) core->queue.Post(std::move(onComplete));
}

void HouseAdNetwork::SetiOSAppPauseOnBackground(bool pause) { core->pauseOnBackground = pause; }

void HouseAdNetwork::SetRequestConfiguration(const RequestConfiguration& config) {
    core->Check(AdCall::SetRequestConfiguration);
    core->config = config;
}

void HouseAdNetwork::SetApplicationVolume(float volume) {
    core->Check(AdCall::SetApplicationVolume);
    // NaN has to be caught first because clamp would let it through; 1.5 becomes 1 and -0.2
    // becomes 0.
    if (std::isnan(volume)) {
        Log::Warning("HouseAdNetwork: application volume NaN ignored");
        return;
    }
    core->volume = std::clamp(volume, 0.0f, 1.0f);
}

void HouseAdNetwork::SetApplicationMuted(bool muted) {
    core->Check(AdCall::SetApplicationMuted);
    core->muted = muted;
}

namespace {
std::shared_ptr<BannerView> NewBanner(const std::shared_ptr<HouseAdCore>& core, const std::string& unitId, AdSize size,
                                      AdPosition position, int x, int y) {
    core->Check(AdCall::CreateBanner);
    auto banner = std::make_shared<HouseBanner>(core, unitId, size, position, x, y);
    // Drops entries whose banners are gone, so the list does not grow with each banner made and
    // released. Order is kept, as Tap goes by it.
    std::erase_if(core->banners, [](const std::weak_ptr<HouseBanner>& w) { return w.expired(); });
    core->banners.push_back(banner);
    return banner;
}
} // namespace

std::shared_ptr<BannerView> HouseAdNetwork::CreateBannerView(const std::string& unitId, AdSize size, AdPosition position) {
    // The zeros are unused for Top and Bottom; with Custom they put the banner in the top-left
    // corner.
    return NewBanner(core, unitId, size, position, 0, 0);
}

std::shared_ptr<BannerView> HouseAdNetwork::CreateBannerView(const std::string& unitId, AdSize size, int x, int y) {
    return NewBanner(core, unitId, size, AdPosition::Custom, x, y);
}

std::shared_ptr<InterstitialAd> HouseAdNetwork::CreateInterstitialAd(const std::string& unitId) {
    core->Check(AdCall::CreateInterstitial);
    return std::make_shared<HouseInterstitial>(core, unitId);
}

std::shared_ptr<RewardedVideoAd> HouseAdNetwork::RewardedVideo() {
    core->Check(AdCall::RewardedVideo);
    return core->rewarded;
}

void HouseAdNetwork::SetSettings(HouseAdSettings settings) {
    // Compared before the old settings are overwritten. Changing another field keeps the random
    // sequence going, and passing the same seed does not restart it. An ad already open follows
    // the new times from the next Tick, while a load already posted keeps its delay.
    const bool reseed = settings.seed != core->settings.seed;
    core->settings = std::move(settings);
    if (reseed) core->rng.seed(core->settings.seed);
}

const HouseAdSettings& HouseAdNetwork::Settings() const { return core->settings; }

void HouseAdNetwork::SetScreenSize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("HouseAdNetwork: screen size ", width, "x", height, " ignored");
        return;
    }
    core->screenWidth = width;
    core->screenHeight = height;
}

// Outcomes queue up for each kind, and one is used by each load of that kind.
void HouseAdNetwork::ScriptLoad(AdKind kind, Outcome outcome) { core->scripted[kind].push_back(std::move(outcome)); }

void HouseAdNetwork::ScriptThrow(AdCall call, std::string message) { core->throws[call].push_back(std::move(message)); }

// Takes a snapshot for drawing and changes nothing. With a 5 s close delay and 2 s elapsed,
// closeCountdown is 3 and closeButton false.
HouseAdNetwork::Screen HouseAdNetwork::CurrentScreen() const {
    Screen s;
    for (const auto& w : core->banners)
        if (auto b = w.lock(); b && b->Drawn()) s.banners.push_back({b->Rect(*core), core->settings.bannerText});
    if (core->open) {
        s.fullScreenOpen = true;
        s.fullScreenKind = core->open->kind;
        s.title = core->settings.fullScreenTitle;
        s.text = core->settings.fullScreenText;
        s.closeButton = core->CloseButtonShows();
        s.closeCountdown = s.closeButton ? 0 : core->settings.closeButtonDelaySeconds - core->Elapsed();
        // A rewardedSeconds of 0 reports full progress instead of dividing by zero.
        if (core->open->kind == AdKind::Rewarded)
            s.videoProgress = core->settings.rewardedSeconds > 0
                                  ? std::clamp(core->Elapsed() / core->settings.rewardedSeconds, 0.0f, 1.0f)
                                  : 1.0f;
    }
    return s;
}

bool HouseAdNetwork::PressClose() {
    if (!core->CloseButtonShows()) return false;
    core->Close();
    return true;
}

// Acts as a press on the ad and returns true when one of that kind was there to take it, even with
// no click URL set. The URL is opened inside the call, before the posted events arrive. A
// full-screen ad stays open.
bool HouseAdNetwork::Tap(AdKind kind) {
    if (kind == AdKind::Banner) {
        // Searched from the newest banner back, so when several are drawn only the latest takes
        // the tap.
        for (auto it = core->banners.rbegin(); it != core->banners.rend(); ++it) {
            auto b = it->lock();
            if (!b || !b->Drawn()) continue;
            Raise(*core, b, [](HouseBanner& s) { s.OnAdOpening.Invoke(); });
            Raise(*core, b, [](HouseBanner& s) { s.OnAdLeavingApplication.Invoke(); });
            Raise(*core, b, [](HouseBanner& s) { s.OnAdClosed.Invoke(); });
            core->OpenClickUrl();
            return true;
        }
        return false;
    }
    if (!core->open || core->open->kind != kind) return false;
    if (auto ad = core->open->interstitial.lock())
        Raise(*core, ad, [](HouseInterstitial& s) { s.OnAdLeavingApplication.Invoke(); });
    if (auto video = core->open->video.lock())
        Raise(*core, video, [](HouseRewarded& s) { s.OnAdLeavingApplication.Invoke(); });
    core->OpenClickUrl();
    return true;
}

bool HouseAdNetwork::IsInitialized() const { return core->initialized; }
bool HouseAdNetwork::PauseOnBackground() const { return core->pauseOnBackground; }
float HouseAdNetwork::ApplicationVolume() const { return core->volume; }
bool HouseAdNetwork::ApplicationMuted() const { return core->muted; }
const RequestConfiguration& HouseAdNetwork::Configuration() const { return core->config; }
// Holds loads in call order, including ones that later failed or were replaced by a newer load.
const std::vector<HouseAdNetwork::LoadRecord>& HouseAdNetwork::Loads() const { return core->loads; }
// Counts everything still queued, including the Initialize callback and stale load answers that
// will do nothing when they run.
size_t HouseAdNetwork::PendingEvents() const { return core->queue.Pending(); }

} // namespace platform
