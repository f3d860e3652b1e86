/*
 * Carries a scene change across the loading scene. GoTo leaves the target in a static string,
 * which outlives the screen that called it, and the next Start reads it. Update counts frames down
 * to the ad setup and the LoadNextScene sequence, then feeds that operation's progress to the bar.
 */
#include "screens/LoadingScreenController.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/render/UISlider.h"
#include "progress/Util.h"
#include "screens/SceneProgress.h"

using namespace platform;

void LoadingScreenController::Reflect(TypeBuilder<LoadingScreenController>& b) {
    b.Field<&LoadingScreenController::counter>();
    b.Field<&LoadingScreenController::firstSceneName>();
    b.Field<&LoadingScreenController::progressBar>();
    b.Field<&LoadingScreenController::progressImage>();
    b.Message<&LoadingScreenController::LoadNextScene>("LoadNextScene");
}

void LoadingScreenController::GoTo(const std::string& sceneName) {
    nextSceneName = sceneName;
    Engine::Current().LoadScene(kSceneName);
}

void LoadingScreenController::Start() {
    // No screen has called GoTo yet when the run opens on this scene, so the first target comes
    // from the reflected field.
    if (nextSceneName.empty()) nextSceneName = firstSceneName;
    Log::Info("LoadingScreenController nextSceneName=", nextSceneName);
    Util::FitAspectRatio(14, 10, nullptr);
    if (UISlider* bar = progressBar.Get()) bar->SetRange(0, 100);
}

void LoadingScreenController::Update() {
    if (IsInterstitialOpen()) return;
    if (SceneLoadOperation* op = async.get()) ShowSceneProgress(op->Progress(), progressBar, progressImage);
    --counter;
    // Memory is reclaimed as it is released here; there is no collector to ask.
    if (counter == 1) StartSequence(LoadNextScene());
    // From 10, the fourth counted frame reaches 6, well before the load at 1.
    if (counter == 6 && isFirstTime) {
        SetupAds();
        isFirstTime = false;
    }
}

Sequence LoadingScreenController::LoadNextScene() {
    async = Engine::Current().LoadSceneAsync(nextSceneName);
    // The local copy shares ownership, so the operation outlives the wait whatever happens to the
    // member.
    auto op = async;
    // Made before the co_await: gcc 12 destroys a lambda temporary inside a co_await expression twice.
    WaitUntil loaded([op] { return !op || op->IsDone() || op->Failed(); });
    co_await loaded;
    if (op && op->Failed()) Log::Error("LoadingScreenController: loading ", nextSceneName, " failed");
}
