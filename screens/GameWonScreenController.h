#pragma once
// "GameWonScene": the screen that closes a finished game, with quit, back to the title, the
// mailing-list sign-up window and the maker's other games.
#include <string>

#include "screens/base/ScreenController.h"

class GameWonScreenController : public ScreenController {
    NR_COMPONENT(GameWonScreenController, ScreenController)
public:
    static constexpr const char* kSceneName = "GameWonScene";
    // The publisher's catalogue of apps; a setting of the scene, nothing opens while it is empty.
    std::string moreGamesURL;

    void Start() override;
    void Update() override;
    void OnGUI(platform::Gui& gui) override;
    void HandleButtonClick(GenericButton& button) override;
};
