#pragma once
// The hop every scene change goes through: the screen that leaves stores its target in nextSceneName
// and loads "LoadingScene"; this screen shows a bar, sets up the ads on its first visit of the run and,
// on its ninth counted frame, loads the stored scene in the background. Frames under a full-screen ad
// are not counted.
#include <memory>
#include <string>

#include "platform/Handle.h"
#include "platform/Sequence.h"
#include "screens/base/ScreenController.h"

namespace platform {
class SceneLoadOperation;
class UIImage;
class UISlider;
} // namespace platform

class LoadingScreenController : public ScreenController {
    NR_COMPONENT(LoadingScreenController, ScreenController)
public:
    static constexpr const char* kSceneName = "LoadingScene";

    static inline std::string nextSceneName;
    static inline bool isFirstTime = true;

    int counter = 10;
    std::string firstSceneName = "TitleScene";
    platform::Ref<platform::UISlider> progressBar;
    platform::Ref<platform::UIImage> progressImage;
    std::shared_ptr<platform::SceneLoadOperation> async;

    // Stores the target and loads "LoadingScene": the way screens change scene.
    static void GoTo(const std::string& sceneName);

    void Start() override;
    void Update() override;
    platform::Sequence LoadNextScene();
};
