/*
 * Plays short effects frame by frame, at 0.02 s a frame, and checks both their timing and what
 * they leave behind: score popups, a pulsing scale, a texture cross fade and a star that can be
 * collected. Objects that end by destroying themselves are watched through an ObjectRef, since a
 * raw pointer could not be tested afterwards. The popups share a static delay that lasts beyond
 * any one of them, so the popup test resets it at its end.
 */
#include <gtest/gtest.h>

#include "WidgetFixture.h"
#include "audio/SoundFxManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/audio/AudioSource.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "widgets/CrossFade.h"
#include "widgets/PulsationScript.h"
#include "widgets/ScorePopupItem.h"
#include "widgets/StarScript.h"

using namespace platform;
using widgets_testing::WidgetTest;

namespace {

using AnimationTest = WidgetTest;

TEST_F(AnimationTest, PopupsBroughtForwardTogetherAppearAFiftiethApartAndGoAway) {
    std::vector<ScorePopupItem*> popups;
    for (int i = 0; i < 3; ++i) {
        GameObject* o = engine.CreateObject("Popup" + std::to_string(i));
        auto* p = o->AddComponent<ScorePopupItem>();
        if (i == 0) p->myTextMesh = engine.CreateObject("Text", &o->transform())->AddComponent<TextMesh>();
        popups.push_back(p); // the others have no texts at all
    }
    Frames(1);
    for (auto* p : popups) EXPECT_EQ(p->transform().localScale(), (Vec3{0, 0, 1}));
    // The calls come in the same moment, and the shared delay gives each popup a start 0.05 s
    // after the one before.
    for (auto* p : popups) p->BringItForward(250);
    EXPECT_EQ(popups[0]->myTextMesh->text, "250");
    // Frame k shows what is due by 0.02 k s; a popup's zoom starts growing in the frame after it is due.
    std::vector<int> firstGrown(3, -1);
    ObjectRef last(popups[2]->gameObject());
    for (int frame = 1; frame <= 20; ++frame) {
        Frames(1);
        for (int i = 0; i < 3; ++i)
            if (firstGrown[i] < 0 && popups[i]->transform().localScale().x > 0) firstGrown[i] = frame;
    }
    // 0.05 s is first reached in frame 3 (0.06 s), so growth shows in frame 4. 0.10 s is reached
    // in frame 5 and shows in 6; 0.15 s is reached in frame 8 (0.16 s) and shows in 9.
    EXPECT_EQ(firstGrown, (std::vector<int>{4, 6, 9})) << "due at 0.05, 0.10 and 0.15 s";
    EXPECT_GT(popups[2]->transform().position().y, 0.0f);
    Seconds(0.6f);
    EXPECT_FALSE(last) << "gone 0.2 s after it starts zooming out";
    ScorePopupItem::ResetDelay();
    EXPECT_EQ(ScorePopupItem::delay, 0);
}

TEST_F(AnimationTest, APulseGrowsByHalfAndBackEverySixteenTenthsAfterAWholeSecondsWait) {
    // The wait is random, so a fixed seed makes each run of the test the same.
    Random::Seed(3);
    GameObject* o = engine.CreateObject("Pulse");
    o->transform().SetLocalScale({2, 2, 1});
    o->AddComponent<PulsationScript>();
    float top = 0, bottom = 10;
    int firstMove = -1;
    for (int frame = 1; frame <= 250; ++frame) {
        Frames(1);
        float x = o->transform().localScale().x;
        if (firstMove < 0 && x != 2) firstMove = frame;
        // The first 3 s are left out to get past the wait; the remaining 100 frames, 2 s, must
        // contain both the highest and the lowest point of the pulse.
        if (frame > 150) {
            top = std::max(top, x);
            bottom = std::min(bottom, x);
        }
    }
    ASSERT_GT(firstMove, 0);
    // For a wait of 1 s, or 50 frames, the first change shows in frame 52, and (52 - 2) x 0.02
    // gives 1 again. The tolerance below leaves room for one frame of rounding.
    const float waited = (firstMove - 2) * kFrame; // started in frame 1, grows from the frame after the call
    EXPECT_NEAR(waited, std::round(waited), 0.03f) << "a whole number of seconds";
    // The half is added, not multiplied: 2 + 0.5 = 2.5, whereas growing by a factor of 1.5 would
    // reach 3.
    EXPECT_NEAR(top, 2.5f, 1e-3f);
    EXPECT_NEAR(bottom, 2.0f, 1e-3f);
    EXPECT_EQ(o->transform().localScale().z, 1);
}

TEST_F(AnimationTest, ACrossFadeBlendsAtItsSpeedAndTheNewTextureBecomesTheMainOne) {
    GameObject* o = engine.CreateObject("Backdrop");
    auto* sprite = o->AddComponent<SpriteRenderer>();
    auto* fade = o->AddComponent<CrossFade>();
    Frames(1);
    fade->CrossFadeTo("nebula.png", {0.5f, 0}, {2, 2});
    Material* m = sprite->material();
    EXPECT_EQ(m->GetTexture("_Texture2"), "nebula.png");
    EXPECT_EQ(m->GetTextureScale("_Texture2"), (Vec2{2, 2}));
    Frames(8);
    // The blend rises by 3 a second, so 8 frames give 8 x 0.02 x 3 = 0.48. After 16 frames it
    // would be 0.96, and the 17th takes it past 1 and ends the fade.
    EXPECT_NEAR(m->GetFloat("_Blend"), 8 * kFrame * 3, 1e-4f);
    Frames(9); // 17 frames: past a third of a second
    EXPECT_FALSE(fade->trigger);
    EXPECT_EQ(fade->fader, 0);
    EXPECT_EQ(m->GetFloat("_Blend"), 0);
    // The offset moves to the main slot together with the texture; without it the picture would
    // jump when the blend drops back to 0.
    EXPECT_EQ(m->GetTexture("_MainTex"), "nebula.png");
    EXPECT_EQ(m->GetTextureOffset("_MainTex"), (Vec2{0.5f, 0}));

    LogCapture log;
    // Without a renderer there is no material to fade, so the call logs and leaves the trigger
    // off.
    auto* bare = engine.CreateObject("Bare")->AddComponent<CrossFade>();
    bare->CrossFadeTo("x.png", {}, {1, 1});
    EXPECT_FALSE(bare->trigger);
    EXPECT_TRUE(log.Contains("no renderer")) << log.Joined();
}

TEST_F(AnimationTest, AStarTouchedByThePlayerBurstsHidesAndGoesAfterEightSeconds) {
    engine.CreateObject("SoundFxManager")->AddComponent<SoundFxManager>();
    GameObject* star = engine.CreateObject("Star");
    star->AddComponent<BoxCollider2D>()->isTrigger = true;
    auto* sprite = star->AddComponent<SpriteRenderer>();
    star->AddComponent<AudioSource>()->playOnAwake = false;
    star->GetComponent<AudioSource>()->SetClip(tick);
    auto* burst = engine.CreateObject("Burst", &star->transform())->AddComponent<ParticleSystem>();
    burst->playOnAwake = false;
    star->AddComponent<StarScript>();
    // The rock has a body and a collider like the ship's and lies at the same spot as the star;
    // only the Player tag sets the two apart.
    GameObject* rock = engine.CreateObject("Rock");
    rock->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    rock->AddComponent<BoxCollider2D>();
    Frames(5);
    EXPECT_TRUE(star->GetComponent<BoxCollider2D>()->enabled()) << "only the player collects it";

    LogCapture log;
    GameObject* ship = engine.CreateObject("Ship");
    ship->SetTag("Player");
    ship->AddComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    ship->AddComponent<BoxCollider2D>();
    Frames(3);
    EXPECT_TRUE(log.Has("audioSource=Star (AudioSource)")) << log.Joined();
    EXPECT_TRUE(star->GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(burst->isPlaying());
    EXPECT_FALSE(star->GetComponent<BoxCollider2D>()->enabled());
    EXPECT_FALSE(sprite->enabled());
    ObjectRef ref(star);
    // The touch falls within the three frames above, so at most 7.86 s have passed after this wait
    // and the hidden star must still exist. The next 0.2 s take it past 8 s.
    Seconds(7.8f);
    EXPECT_TRUE(ref);
    Seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(AnimationTest, AStarWithoutItsPartsIsStillSpent) {
    GameObject* star = engine.CreateObject("Star");
    auto* script = star->AddComponent<StarScript>();
    Frames(1);
    LogCapture log;
    // Called directly because this star has no collider to be touched. The missing source, sprite
    // and burst must not stop the timed removal.
    script->HitByPlayer();
    EXPECT_TRUE(log.Has("audioSource=null")) << log.Joined();
    ObjectRef ref(star);
    Seconds(8.1f);
    EXPECT_FALSE(ref);
}

} // namespace
