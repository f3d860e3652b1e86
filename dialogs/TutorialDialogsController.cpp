/*
 * Shows one named tutorial page from among its child objects and holds play while it is up. Start
 * collects the children, Show picks which of them are active and raises the pause event, and Hide
 * closes them and raises the unpause event. Escape, taps, trigger contacts and the close buttons
 * lead to Hide. OnDisable resumes play for closings that leave isVisible set.
 */
#include "dialogs/TutorialDialogsController.h"

#include "dialogs/OptionsDialogController.h"
#include "gameplay/GameEventManager.h"
#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/input/Input.h"
#include "progress/Util.h"
#include "widgets/ButtonController.h"
#include "widgets/GenericButton.h"

using namespace platform;

void TutorialDialogsController::Reflect(TypeBuilder<TutorialDialogsController>& b) {
    b.Field<&TutorialDialogsController::optionsDialog>();
    b.Message<&TutorialDialogsController::Hide>("Hide");
}

void TutorialDialogsController::Awake() {
    if (!optionsDialog) optionsDialog = Engine::Current().Find("OptionsDialog");
}

void TutorialDialogsController::Start() {
    const bool tv = Util::isTV();
    Transform& self = transform();
    // Emptied first, so that running Start again does not list the pages twice.
    pages.clear();
    for (int i = 0; i < self.childCount(); ++i) {
        Transform* page = self.GetChild(i);
        if (Transform* t = page->Find("TV")) t->gameObject().SetActive(tv);
        if (Transform* t = page->Find("NonTV")) t->gameObject().SetActive(!tv);
        pages.push_back(&page->gameObject());
    }
    // Needs the filled list, since Show only switches pages it finds there.
    Show(false, false, "");
    transformOriginalPosition = self.position();
    hasButtonController = GetComponent<ButtonController>() != nullptr;
    if (hasButtonController) ActivateButtonController();
}

void TutorialDialogsController::Update() {
    if (!gameObject().activeInHierarchy()) return;
    if (isVisible && Input::GetKeyDown(KeyCode::Escape)) {
        // Hide resumes play at once, and the return keeps the base from acting on the same key
        // press.
        Hide();
        return;
    }
    // Enter without a navigator dismisses through the base; OnDisable then resumes play.
    GenericDialogController::Update();
}

void TutorialDialogsController::OnDisable() {
    // Closed some other way than Hide or the options (the base's Enter, a close-dialog button): play
    // must not stay frozen behind it.
    const bool closedWhileShown = isVisible && !IsDestroyed();
    // The base clears isVisible, which is why the state was read before this call.
    GenericDialogController::OnDisable();
    if (closedWhileShown) {
        Log::Info("TutorialDialogsController closed while shown: resuming");
        GameEventManager::dialogIsVisible = false;
        GameEventManager::TriggerGameUnpause();
        GameEventManager::timeSinceLastClick = Time::time();
    }
}

void TutorialDialogsController::Show(bool shouldShow, bool, const std::string& pageName) {
    Log::Info("TutorialDialogsController::Show ", shouldShow ? "True" : "False");
    GameEventManager::dialogIsVisible = shouldShow;
    // Hiding raises no event here; the caller decides whether play goes on.
    if (shouldShow) GameEventManager::TriggerGamePause();
    for (const ObjectRef& ref : pages) {
        GameObject* page = ref.Get();
        if (!page) continue;
        const std::string& n = page->name;
        // Asking for "PageB" leaves PageB, the background and the buttons on and switches PageA
        // off.
        const bool keep = n == pageName || n == "DialogBackground" || n == "CloseButton" || n == "CloseIcon" ||
                          n == "OptionsButton";
        page->SetActive(keep && shouldShow);
    }
    timeWhenShown = Time::time();
    // Cleared before the object is deactivated below, so OnDisable does not take this for a
    // closing from elsewhere and resume play itself.
    SetDialogVisibleFlags(shouldShow);
    ActivateButtonController();
    gameObject().SetActive(shouldShow);
}

void TutorialDialogsController::Hide() {
    hiddenFrame = Time::frameCount();
    Show(false, false, "");
    GameEventManager::TriggerGameUnpause();
    GameEventManager::timeSinceLastClick = Time::time();
}

void TutorialDialogsController::OnMouseUp() {
    ++mouseClickCount;
    // Within the grace time the first counted tap is let pass and a further one closes; after it a
    // single tap is enough.
    if (Time::time() - timeWhenShown > kTapGraceSeconds || mouseClickCount > 1) Hide();
}

void TutorialDialogsController::OnTriggerEnter(Collider3D&) {
    if (Time::time() - timeWhenShown > kTapGraceSeconds) Hide();
}

void TutorialDialogsController::HandleButtonPreClick(GenericButton&) {
    Log::Info("TutorialDialogsController::HandleButtonPreClick");
    GameEventManager::TriggerGameUnpause();
}

void TutorialDialogsController::HandleButtonClick(GenericButton& button) {
    Log::Info("TutorialDialogsController HandleButtonClick");
    const std::string& name = button.gameObject().name;
    if (name == "CloseButton" || name == "CloseIcon") {
        Hide();
    } else if (name == "OptionsButton") {
        // Show instead of Hide, so this step raises no unpause event. It must precede the options,
        // whose Show(true) sets the same visibility flags that this call clears.
        Show(false, false, "");
        if (GameObject* o = optionsDialog.Get())
            if (auto* options = o->GetComponent<OptionsDialogController>()) options->Show(true);
    }
}
