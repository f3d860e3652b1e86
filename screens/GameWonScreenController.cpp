/*
 * Runs the buttons of a closing screen and keeps its GUI scale in step with the screen size. Start
 * computes guiScaleVector, Update computes it again once the size it stands for no longer matches
 * the screen, and clicks are told apart by the name of the button's object.
 */
#include "screens/GameWonScreenController.h"

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/gui/Gui.h"
#include "platform/render/Screen.h"
#include "platform/services/Application.h"
#include "progress/Util.h"
#include "screens/SignupScale.h"
#include "widgets/GenericButton.h"

using namespace platform;

void GameWonScreenController::Reflect(TypeBuilder<GameWonScreenController>& b) {
    b.Field<&GameWonScreenController::moreGamesURL>();
}

void GameWonScreenController::Start() {
    ScreenController::Start();
    Util::FitAspectRatio(14, 10, nullptr);
    guiScaleVector = SignupScale(*this);
}

// The window's size follows the screen, as on the title.
void GameWonScreenController::Update() {
    // Adding 0.5 before the cast rounds to the nearest pixel: a product of 959.9999 counts as 960,
    // where plain truncation would give 959 and rescale on every frame.
    if (Screen::width() != static_cast<int>(guiScaleVector.x * originalGUIWidth + 0.5f) ||
        Screen::height() != static_cast<int>(guiScaleVector.y * originalGUIHeight + 0.5f))
        guiScaleVector = SignupScale(*this);
}

void GameWonScreenController::OnGUI(Gui& gui) {
    // Put back after the base class has drawn, so a matrix set there does not carry over into
    // later drawing.
    const GuiMatrix previous = gui.Matrix();
    ScreenController::OnGUI(gui);
    gui.SetMatrix(previous);
}

void GameWonScreenController::HandleButtonClick(GenericButton& button) {
    const std::string& name = button.gameObject().name;
    Log::Info("GameWonScreenController::HandleButtonClick ", name);
    if (name == "QuitButton") {
        Application::Quit();
    } else if (name == "BackButton") {
        Engine::Current().LoadScene("TitleScene");
    } else if (name == "SignupButton") {
        shouldShowSignupPopUp = true;
        isSignupPopUpOpen = true;
    } else if (name == "MoreGamesButton") {
        if (!moreGamesURL.empty()) Application::OpenURL(moreGamesURL);
        else Log::Info("GameWonScreenController: no address for more games");
    }
}
