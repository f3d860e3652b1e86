// The effect helpers the level's templates lean on: self-removal after a lifetime and the start sound.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "audio/SoundFxManager.h"
#include "gameplay/ZARPlaySound.h"
#include "gameplay/ZARRemoveAfter.h"
#include "platform/PreferenceStore.h"
#include "platform/Random.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Sprites.h"

using namespace platform;

namespace {

// Registers a real render system and a camera, because removal depends on whether the object has
// been seen and has then left the view.
class RemoveAfterTest : public testing_support::EngineTest {
protected:
    RemoveAfterTest() {
        engine.AddSystem(&render);
        Sprite s;
        s.name = "fx_test_square";
        s.rect = {0, 0, 50, 50};
        s.textureSize = {64, 64};
        Sprites::Add(s);
        GameObject* cam = engine.CreateObject("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform().SetPosition({0, 0, -10});
        // The view reaches 5 units above and below the centre, so the x of 30 used below is far
        // outside it on any ordinary screen shape.
        cam->AddComponent<Camera>()->orthographicSize = 5;
    }
    // The render system is a member here and is destroyed before the engine in the base class, so
    // the engine has to let go of it first.
    ~RemoveAfterTest() override { engine.RemoveSystem(&render); }

    // An effect with a 0.5 s lifetime, drawing a half-unit square itself or not.
    ObjectRef Effect(bool drawn, Vec3 at = {0, 0, 0}) {
        // The lifetime is set before any frame runs, so it counts from the first one. The returned
        // reference turns false once the object is destroyed, which is how the tests see the
        // removal.
        GameObject* o = engine.CreateObject("Effect");
        o->transform().SetPosition(at);
        if (drawn) o->AddComponent<SpriteRenderer>()->sprite = SpriteRef("fx_test_square");
        o->AddComponent<ZAR::ZARRemoveAfter>()->removeAfter = 0.5f;
        return ObjectRef(*o);
    }

    RenderSystem render;
};

TEST_F(RemoveAfterTest, WithoutARendererTheObjectGoesWhenItsLifetimeIsUp) {
    ObjectRef fx = Effect(false);
    Frames(24); // 0.48 s
    ASSERT_TRUE(fx);
    EXPECT_FALSE(fx->GetComponent<ZAR::ZARRemoveAfter>()->hasRenderer);
    // 26 frames make 0.52 s, just over the lifetime. With nothing to draw, the object does not
    // have to leave the view first.
    Frames(2);
    EXPECT_FALSE(fx);
}

TEST_F(RemoveAfterTest, AnObjectThatStaysOnScreenIsKept) {
    ObjectRef fx = Effect(true);
    // Two seconds are four times the lifetime. The countdown goes on below zero, but it removes
    // nothing while the object has never left the screen.
    Frames(100);
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->GetComponent<ZAR::ZARRemoveAfter>()->hasRenderer);
    EXPECT_LT(fx->GetComponent<ZAR::ZARRemoveAfter>()->removeAfter, 0);
}

TEST_F(RemoveAfterTest, AnObjectThatLeftTheScreenGoesOnceItsLifetimeIsUpNotBefore) {
    ObjectRef fx = Effect(true, {0, 0, 0});
    // The object has to be drawn in view first, as only then does moving it away count as leaving.
    Frames(3);
    fx->transform().SetPosition({30, 0, 0}); // off screen, long before its time
    Frames(3);
    ASSERT_TRUE(fx);
    EXPECT_TRUE(fx->GetComponent<ZAR::ZARRemoveAfter>()->hasBecameInvisible);
    fx->transform().SetPosition({0, 0, 0}); // back on screen: the flag stays
    // This brings the total to 28 frames, or 0.56 s. The object is in view again when its time
    // runs out, so only the remembered flag can let it go.
    Frames(22);
    EXPECT_FALSE(fx);
}

TEST_F(RemoveAfterTest, AnObjectBornOffScreenAndNeverSeenIsKept) {
    // It was never seen, so it never left the view: a flyer waiting beyond the edge stays.
    ObjectRef fx = Effect(true, {30, 0, 0});
    Frames(60);
    EXPECT_TRUE(fx);
}

class PlaySoundTest : public testing_support::EngineTest {
protected:
    PlaySoundTest() {
        engine.Add<AudioSystem>();
        // The instance pointer is static and may still hold the manager of an earlier test, so it
        // is cleared before a new one is made.
        SoundFxManager::mInstance = nullptr;
        // The manager reads its switches from the preferences: an empty store, not the player's.
        engine.Add<platform::PreferenceStore>(std::filesystem::temp_directory_path() / "nr-play-sound-no-prefs");
        // 8000 samples at 8000 Hz last one second, far longer than the single frame that Explode
        // runs, so a clip that was started is still playing when it is checked.
        for (const char* name : {"boom_a", "boom_b", "boom_c"})
            AudioClips::Add(name, AudioClip::FromSamples(name, std::vector<float>(8000, 0.5f), 1, 8000));
        fx = engine.CreateObject("SoundFxManager")->AddComponent<SoundFxManager>();
    }
    ~PlaySoundTest() override {
        // The static pointer would outlive the manager it points to, so it is cleared before the
        // engine goes.
        SoundFxManager::mInstance = nullptr;
    }
    void Explode(std::vector<AudioClipRef> clips) {
        // The list is filled in before the frame in which the component starts and picks its clip.
        engine.CreateObject("Explosion")->AddComponent<ZAR::ZARPlaySound>()->audioList = std::move(clips);
        Frames(1);
    }
    SoundFxManager* fx = nullptr;
};

TEST_F(PlaySoundTest, PlaysOneClipAtStartNeverTheLastOfALongerList) {
    const AudioClipRef a("boom_a"), b("boom_b"), c("boom_c");
    Explode({a});
    EXPECT_TRUE(fx->IsPlaying(a)) << "a list of one plays its clip";
    fx->StopAllSounds();
    bool playedA = false, playedB = false;
    // Forty fixed seeds make the picks repeatable and are enough for both of the first two clips
    // to come up.
    for (int i = 0; i < 40; ++i) {
        Random::Seed(static_cast<uint64_t>(i));
        Explode({a, b, c});
        playedA |= fx->IsPlaying(a);
        playedB |= fx->IsPlaying(b);
        EXPECT_FALSE(fx->IsPlaying(c)) << "seed " << i;
        // A clip lasts longer than a round, so without this the sounds of one seed would still be
        // playing in the next and blur what was picked.
        fx->StopAllSounds();
    }
    EXPECT_TRUE(playedA && playedB);
}

TEST_F(PlaySoundTest, AnEmptyListOrNoManagerPlaysNothing) {
    Explode({});
    for (const char* n : {"boom_a", "boom_b", "boom_c"}) EXPECT_FALSE(fx->IsPlaying(AudioClipRef(n)));
    engine.Destroy(&fx->gameObject());
    Frames(1);
    // The pointer is cleared by hand so that the component finds no manager at all, rather than
    // the one just destroyed.
    SoundFxManager::mInstance = nullptr;
    Explode({AudioClipRef("boom_a")}); // logs nothing, breaks nothing
}

} // namespace
