/*
 * Loads a small scene from JSON text and checks that the level components come up from it. Types
 * are registered before the load so that the names in the text can be resolved, one step then
 * runs, and the singleton handle and the pack's level records are read back. A last step follows
 * the destruction and must leave the handle empty.
 */
#include <gtest/gtest.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/SceneData.h"
#include "platform/Time.h"
#include "progress/LevelManager.h"
#include "progress/ProgressComponents.h"
#include "progress/SliderLevelPack.h"

using namespace platform;

TEST(ProgressComponents, SceneFormsRecordTheInstanceAndReadTheirRecords) {
    Engine engine;
    RegisterProgressComponents();
    LogCapture log;
    engine.LoadSceneData(ParseSceneText(R"({"objects": [
        {"name": "Progress", "components": [{"type": "LevelManager"}]},
        {"name": "Pack", "components": [{"type": "SliderLevelPack", "fields": {"levels": [
            {"title": "One", "levelNumber": 1}, {"title": "Two", "levelNumber": 2, "link": "x"}]}}]}
    ]})", "progress.json", "ProgressScene"));
    engine.Step(0.02f);
    // Anything logged by the load or the first step fails the test, with the captured text as its
    // message.
    EXPECT_TRUE(log.Lines().empty()) << log.Joined();
    ASSERT_TRUE(LevelManager::mInstance);
    EXPECT_EQ(&LevelManager::mInstance->gameObject(), engine.Find("Progress"));
    auto* pack = engine.Find("Pack")->GetComponent<SliderLevelPack>();
    ASSERT_NE(pack, nullptr);
    ASSERT_NE(pack->GetLevelPackDataForLevelNumber(2), nullptr);
    EXPECT_EQ(pack->GetLevelPackDataForLevelNumber(2)->title, "Two");
    EXPECT_EQ(pack->GetLevelPackDataForLevelNumber(3), nullptr);
    engine.Destroy(engine.Find("Progress"));
    engine.Step(0.02f);
    EXPECT_FALSE(LevelManager::mInstance) << "the handle reads as none once the component is gone";
}
