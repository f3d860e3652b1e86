/*
 * Update drives the opening: it shows a running load, holds while the consent choice is open, then
 * counts frames down and starts LoadNextScene. The hold ends through either consent message or
 * through ConsentWaitIsOver, asked every frame, so a dialog that goes away without an answer does
 * not keep the player here.
 */
#include "screens/FirstScreenController.h"

#include "ads/GDPRDialogController.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/render/UISlider.h"
#include "progress/Util.h"
#include "screens/SceneProgress.h"


using namespace platform;

void FirstScreenController::Reflect(TypeBuilder<FirstScreenController>& b) {
    b.Field<&FirstScreenController::counter>();
    b.Field<&FirstScreenController::progressBar>();
    b.Field<&FirstScreenController::progressImage>();
    b.Message<&FirstScreenController::OnGDPRChanged>("OnGDPRChanged");
    b.Message<&FirstScreenController::OnGDPRNotRequired>("OnGDPRNotRequired");
    b.Message<&FirstScreenController::LoadNextScene>("LoadNextScene");
}

void FirstScreenController::Start() {
    Log::Info("FirstScreenController");
    Util::FitAspectRatio(14, 10, nullptr);
    if (UISlider* bar = progressBar.Get()) bar->SetRange(0, 100);
    if (!GDPRDialogController::CheckIfPlayerHasMadeChoice()) {
        // Set before the dialog is made, so an answer sent during its creation clears the flag and
        // is not overwritten.
        awaitingGDPRChoice = true;
        GDPRDialogController::CreateInstance(true);
    }
}

bool FirstScreenController::ConsentWaitIsOver() const {
    if (GDPRDialogController::IsQuestionSettled()) return true;
    return !GDPRDialogController::instance;
}

void FirstScreenController::Update() {
    if (SceneLoadOperation* op = async.get()) {
        Log::Info("async.progress=", op->Progress(), " async.isDone=", op->IsDone() ? "True" : "False",
                  "  async.allowSceneActivation=", "True");
        ShowSceneProgress(op->Progress(), progressBar, progressImage);
    }
    if (awaitingGDPRChoice) {
        if (!ConsentWaitIsOver()) return;
        Log::Info("FirstScreenController no consent choice is coming; going on");
        awaitingGDPRChoice = false;
    }
    // The test sees the value before the decrement: from 40, the 40th counted frame sees 1 and
    // starts the load, and later frames see 0 and below, so it starts once.
    if (counter-- == 1) StartSequence(LoadNextScene());
}

void FirstScreenController::OnGDPRChanged(std::string) { awaitingGDPRChoice = false; }
void FirstScreenController::OnGDPRNotRequired() { awaitingGDPRChoice = false; }

Sequence FirstScreenController::LoadNextScene() {
    async = Engine::Current().LoadSceneAsync(kTitleScene);
    // This copy of the shared pointer keeps the operation alive across the wait even if async is
    // replaced.
    auto op = async;
    // Made before the co_await: gcc 12 destroys a lambda temporary inside a co_await expression twice.
    WaitUntil loaded([op] { return !op || op->IsDone() || op->Failed(); });
    co_await loaded;
    if (op && op->Failed()) Log::Error("FirstScreenController: loading ", kTitleScene, " failed");
}
