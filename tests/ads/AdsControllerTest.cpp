/*
 * Checks that one AdsController at a time is the instance: the first stays, a later copy loses its
 * object within a frame, and a new engine starts without one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "ads/AdsController.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"

using namespace platform;

namespace {

AdsController* AddAds(Engine& engine, const char* name) {
    GameObject* o = engine.CreateObject(name);
    return static_cast<AdsController*>(engine.AddComponent(*o, std::make_unique<AdsController>()));
}

} // namespace

TEST(AdsControllerTest, TheFirstInstanceLivesOnAndALaterCopyRemovesItsObject) {
    {
        Engine engine;
        AdsController* first = AddAds(engine, "Ads");
        engine.Run(1, 0.02f);
        AdsController* copy = AddAds(engine, "Ads (next scene)");
        // `copy` may dangle after the next frame, so the check uses a reference that tests false
        // once its object is gone.
        ObjectRef copyObject = &copy->gameObject();
        engine.Run(1, 0.02f);
        EXPECT_EQ(AdsController::Instance(), first);
        EXPECT_FALSE(copyObject);
    }
    Engine next;
    EXPECT_EQ(AdsController::Instance(), nullptr) << "the instance went with its engine";
    AdsController* fresh = AddAds(next, "Ads");
    EXPECT_EQ(AdsController::Instance(), fresh);
}
