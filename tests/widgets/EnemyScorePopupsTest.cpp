// Kills pop their points where the enemy died, once each; an enemy that leaves alive pops nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "WidgetFixture.h"
#include "gameplay/ZAREnemy.h"
#include "gameplay/ZARGameController.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/TextMesh.h"
#include "widgets/EnemyScorePopups.h"
#include "widgets/ScorePopupItem.h"

using namespace platform;
using widgets_testing::WidgetTest;

namespace {

class EnemyScorePopupsTest : public WidgetTest {
protected:
    // The template names its component types as strings, so both are registered before a popup is
    // made from it. The stream is a temporary that closes at the end of its statement, which
    // leaves the file complete before the asset root is set.
    EnemyScorePopupsTest() {
        ComponentRegistry::Register<ScorePopupItem>();
        ComponentRegistry::Register<TextMesh>();
        root = dir / "assets";
        std::filesystem::create_directories(root / "templates");
        std::ofstream(root / "templates" / "Popup.json")
            << R"({"object": {"name": "Popup", "components": [{"type": "ScorePopupItem",
                 "fields": {"myTextMesh": {"ref": "Text"}}}],
                 "children": [{"name": "Text", "components": [{"type": "TextMesh"}]}]}})";
        engine.SetAssetRoot(root);
        popups = engine.CreateObject("HUD")->AddComponent<EnemyScorePopups>();
        popups->popupTemplate = TemplateRef("Popup");
    }
    // removeDeadTime is 1 s, so a killed enemy stays in the scene long enough for a repeated popup
    // to show up in the count.
    ZAR::ZAREnemy* Enemy(Vec3 at, int score) {
        GameObject* o = engine.CreateObject("Enemy");
        o->SetTag("Enemy");
        o->transform().SetPosition(at);
        auto* e = o->AddComponent<ZAR::ZAREnemy>();
        e->score = score;
        e->removeDeadTime = 1;
        return e;
    }
    // Looks at root objects only, so a popup parented to something else would not be counted.
    int Popups() {
        std::vector<GameObject*> all;
        int n = 0;
        engine.RootObjects(all);
        for (GameObject* o : all)
            if (o->name == "Popup") ++n;
        return n;
    }
    std::filesystem::path root;
    EnemyScorePopups* popups = nullptr;
};

TEST_F(EnemyScorePopupsTest, AKillPopsItsPointsOnceWhereTheEnemyDied) {
    GameObject* gc = engine.CreateObject("GameController");
    gc->SetTag("GameController");
    gc->AddComponent<ZAR::ZARGameController>()->scoreMultiplier = 1.5f;
    ZAR::ZAREnemy* killed = Enemy({2, 1, 0.5f}, 100);
    ZAR::ZAREnemy* spared = Enemy({-2, 0, 0}, 300);
    Frames(2);
    // A change this large kills in one message, without the test having to know the enemy's
    // health.
    killed->gameObject().SendMessage("ChangeHealth", MessageArg(-1e6f));
    Frames(1);
    GameObject* popup = engine.Find("Popup");
    ASSERT_NE(popup, nullptr);
    // The popup keeps the enemy's x and y but sits at z 0, not 0.5. Its text is 100 x 1.5 = 150.
    EXPECT_EQ(popup->transform().position(), (Vec3{2, 1, 0}));
    EXPECT_EQ(engine.Find("Popup/Text")->GetComponent<TextMesh>()->text, "150") << "as the controller counts it";
    // 20 frames are 0.4 s, less than the 1 s the dead enemy stays.
    Frames(20);
    EXPECT_EQ(Popups(), 1) << "a dead enemy lying in the scene pops once";
    engine.Destroy(&spared->gameObject());
    Seconds(2.0f);
    EXPECT_EQ(Popups(), 0) << "the popup is gone, and the enemy that left alive popped nothing";
}

TEST_F(EnemyScorePopupsTest, WithoutATemplateAKillLogsOnceAndPopsNothing) {
    LogCapture log;
    popups->popupTemplate = TemplateRef();
    // The enemies die one after the other, in separate frames, so the single log line must hold
    // across kills and not just within one frame.
    for (Vec3 at : {Vec3{0, 0, 0}, Vec3{1, 0, 0}}) {
        ZAR::ZAREnemy* e = Enemy(at, 10);
        Frames(1);
        e->gameObject().SendMessage("ChangeHealth", MessageArg(-1e6f));
        Frames(1);
    }
    EXPECT_EQ(Popups(), 0);
    EXPECT_EQ(log.Count("no popup template"), 1) << log.Joined();
}

} // namespace
