#pragma once
// The help screen: a scene of its own with a swiping list of help pages (the TV or the other
// variant of each), a bottom bar and a thanks dialog; Back, Escape, pad B, Home or Menu return to
// the title.
#include <string>

#include "platform/Handle.h"
#include "screens/base/ScreenController.h"

class HelpScreenController : public ScreenController {
    NR_COMPONENT(HelpScreenController, ScreenController)
public:
    platform::ObjectRef thanksDialog;
    // The publisher's catalogue of apps; a setting of the scene, nothing opens while it is empty.
    std::string moreGamesURL;

    void Awake() override {}
    void Start() override;
    void Update() override;
    void HandleButtonClick(GenericButton& button) override;
};
