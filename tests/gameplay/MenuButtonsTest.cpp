// The level scene's own buttons: the keyboard menu's highlight, wrap, repeat and colours; loading a
// level from a paused game; the link button's schemes; the function button; the sound toggle's cycle
// and its stored state.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "EngineFixture.h"
#include "gameplay/ZARButtonFunction.h"
#include "gameplay/ZARButtonLoadLevel.h"
#include "gameplay/ZARButtonMenu.h"
#include "gameplay/ZARButtonOpenURL.h"
#include "gameplay/ZARToggleSound.h"
#include "platform/AssetSource.h"
#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"
#include "platform/Preferences.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/InputSystem.h"
#include "platform/physics/BoxCollider3D.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/pointer/PointerSystem.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/input/Touch.h"
#include "platform/services/Application.h"

using namespace platform;
using namespace ZAR;

namespace menu_test {

// Records the messages that reach an object, so a test can check which button was pressed, how
// often and with what value. It stands in both for a menu's buttons and for the target of a
// function button.
class Pressed : public Component {
    NR_COMPONENT(Pressed, Component)
public:
    int presses = 0;
    std::vector<float> values;
    void OnMouseDown() override { ++presses; }
    void Take(float v) { values.push_back(v); }
};
// Binds the message names to the methods. The tests set functionName to "Take", so that string has
// to match the one bound here.
void Pressed::Reflect(TypeBuilder<Pressed>& b) {
    b.Message<&Pressed::OnMouseDown>("OnMouseDown").Message<&Pressed::Take>("Take");
}

} // namespace menu_test

namespace {

using menu_test::Pressed;

class MenuButtonsTest : public testing_support::EngineTest {
protected:
    // The preference directory carries the process id and the test name, so tests running side by
    // side don't share stored values. It is emptied before the store is added, because files left
    // by an aborted run would otherwise be read as this test's state.
    MenuButtonsTest() {
        Log::SetStderr(false);
        ComponentRegistry::Register<Pressed>();
        dir = std::filesystem::temp_directory_path() /
              ("nr_menu_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        engine.Add<PreferenceStore>(dir);
    }
    // The time scale and the log's stderr switch are static and outlive the fixture. A test that
    // pauses the game would leave the next one paused without this reset.
    ~MenuButtonsTest() override {
        Time::SetTimeScale(1);
        Log::SetStderr(true);
        std::filesystem::remove_all(dir);
    }
    // Builds a focused menu with buttons B0, B1 and so on. B0 alone gets a colour of its own, so a
    // test can tell whether a button got back its own colour or a common white. The buttons are
    // separate objects, not children of the menu.
    ZARButtonMenu* Menu(int buttons, bool loop, Color first = {0.2f, 0.4f, 0.6f, 1}) {
        auto* m = engine.CreateObject("Menu")->AddComponent<ZARButtonMenu>();
        for (int i = 0; i < buttons; ++i) {
            GameObject* b = engine.CreateObject("B" + std::to_string(i));
            b->AddComponent<SpriteRenderer>()->color = i == 0 ? first : Color{1, 1, 1, 1};
            // The list grows over the whole test and is not cleared here, so pressed[i] matches
            // button i of the first menu built and not of later ones.
            pressed.push_back(b->AddComponent<Pressed>());
            m->menuButtons.push_back(ObjectRef(*b));
        }
        m->loopMenu = loop;
        m->isInFocus = true;
        return m;
    }
    Color ColorOf(ZARButtonMenu* m, int i) {
        return m->menuButtons[static_cast<size_t>(i)]->GetComponent<SpriteRenderer>()->color;
    }

    // Initialised before the constructor's body runs, so the input system is in the engine before
    // the preference store is added.
    InputSystem& input = engine.Add<InputSystem>();
    std::filesystem::path dir;
    std::vector<Pressed*> pressed;
};

TEST_F(MenuButtonsTest, TheHighlightWrapsOnlyInALoopingMenu) {
    struct Case { bool loop; KeyCode key; int from; int want; };
    // Left (negative) moves to the next button, right (positive) to the previous one.
    for (const Case& c : {Case{true, KeyCode::LeftArrow, 2, 0}, Case{false, KeyCode::LeftArrow, 2, 2},
                          Case{true, KeyCode::RightArrow, 0, 2}, Case{false, KeyCode::RightArrow, 0, 0},
                          Case{true, KeyCode::LeftArrow, 0, 1}}) {
        ZARButtonMenu* m = Menu(3, c.loop);
        // With three buttons, a looping menu goes from 2 to 3, which wraps to 0, and from 0 to -1,
        // which wraps to 2. Without the loop the index stays at the end it was on.
        m->currentButton = c.from;
        Frames(1);
        // The key is held for one frame, far less than the 20 frame repeat, so a case expects at
        // most one move.
        input.QueueKey(c.key, true);
        Frames(1);
        input.QueueKey(c.key, false);
        Frames(1);
        EXPECT_EQ(m->currentButton, c.want) << c.loop << " from " << c.from;
        // Takes the old menu away so that it does not react to the next case's key as well. Its
        // buttons stay in the scene, which does no harm because the new menu gets its own list.
        engine.Destroy(&m->gameObject());
        Frames(1);
    }
}

// With 45 frames and a repeat of 20, moves fall on frames k, k + 20 and k + 40. Three of them fit
// as long as the first comes within the first five frames.
TEST_F(MenuButtonsTest, HoldingTheAxisMovesOnceEveryTwentyFramesAndColoursFollow) {
    ZARButtonMenu* m = Menu(3, true);
    m->selectColor = {1, 0, 0, 1};
    Frames(1);
    EXPECT_EQ(m->DefaultColor(), (Color{0.2f, 0.4f, 0.6f, 1})) << "read from the start button before any move";
    input.QueueKey(KeyCode::LeftArrow, true);
    std::vector<int> moves;
    // Compared after each frame, so a move is stored with the number of the frame in which the
    // index changed. Only the gaps between these numbers are checked, not the first one itself.
    int last = m->currentButton;
    for (int f = 0; f < 45; ++f) {
        Frames(1);
        if (m->currentButton != last) moves.push_back(f), last = m->currentButton;
    }
    ASSERT_EQ(moves.size(), 3u);
    EXPECT_EQ(moves[1] - moves[0], 20);
    EXPECT_EQ(moves[2] - moves[1], 20);
    input.QueueKey(KeyCode::LeftArrow, false);
    Frames(1);
    // Three moves in a looping menu of three go 0, 1, 2, 0, so the highlight is back on the start
    // button.
    EXPECT_EQ(m->currentButton, 0);
    EXPECT_EQ(ColorOf(m, 0), (Color{1, 0, 0, 1}));
    EXPECT_EQ(ColorOf(m, 1), (Color{1, 1, 1, 1})) << "the colour it had before the highlight";
    EXPECT_EQ(ColorOf(m, 2), (Color{1, 1, 1, 1}));

    // Round again: the start button gets its own colour back, not a transparent one.
    for (int i = 0; i < 2; ++i) {
        // The index is set by hand and no frame runs in between, so UpdateSelection has to be
        // called after each change to move the colour along.
        m->currentButton = (m->currentButton + 1) % 3;
        m->UpdateSelection();
    }
    m->currentButton = 0;
    m->UpdateSelection();
    // Leaving button 0 for the second time is the point of the check: its colour must again be the
    // one read at the start, not the select colour it has just shown.
    m->currentButton = 1;
    m->UpdateSelection();
    EXPECT_EQ(ColorOf(m, 0), (Color{0.2f, 0.4f, 0.6f, 1}));
}

TEST_F(MenuButtonsTest, ConfirmPressesTheHighlightedButtonOnlyInFocus) {
    ZARButtonMenu* m = Menu(2, true);
    m->currentButton = 1;
    Frames(1);
    input.QueueKey(KeyCode::LeftControl, true); // Fire1
    Frames(1);
    input.QueueKey(KeyCode::LeftControl, false);
    Frames(1);
    EXPECT_EQ(pressed[1]->presses, 1);
    EXPECT_EQ(pressed[0]->presses, 0);
    // Focus is taken away by message, and the same key press is then repeated. The count staying
    // at 1 shows that the menu ignores it.
    m->SendMessage("GetOutOfFocus");
    input.QueueKey(KeyCode::LeftControl, true);
    Frames(1);
    input.QueueKey(KeyCode::LeftControl, false);
    Frames(1);
    EXPECT_EQ(pressed[1]->presses, 1);
    m->SendMessage("GetInFocus");
    EXPECT_TRUE(m->isInFocus);
}

TEST_F(MenuButtonsTest, LoadLevelUnpausesAndLoadsHalfASecondLater) {
    // The scene is served from memory under the path that the level name "NextScene" leads to.
    // Marker exists nowhere else, so finding it proves that the scene was loaded.
    auto files = std::make_shared<MemoryAssetSource>();
    files->Add("scenes/NextScene.json", R"({"objects": [{"name": "Marker"}]})");
    engine.SetAssetSource(files);
    auto* b = engine.CreateObject("Load")->AddComponent<ZARButtonLoadLevel>();
    b->levelName = "NextScene";
    Frames(1);
    // Pauses the game as a pause menu would. The press has to put the scale back to 1 at once,
    // before any further frame.
    Time::SetTimeScale(0);
    b->OnMouseDown();
    EXPECT_EQ(Time::timeScale(), 1);
    // At 50 frames a second, 24 frames are 0.48 s, just short of the half second. The two frames
    // after that bring it to 0.52 s.
    Frames(24);
    EXPECT_EQ(engine.Find("Marker"), nullptr);
    Frames(2);
    EXPECT_NE(engine.Find("Marker"), nullptr);
}

TEST_F(MenuButtonsTest, TheLinkButtonOpensOnlyWebAndStoreAddresses) {
    std::vector<std::string> opened;
    // The launcher holds a reference to the local list and is kept in static state, so it must be
    // taken out again before this test returns.
    Application::SetUrlLauncher([&](const std::string& u) { opened.push_back(u); return true; });
    struct Case { const char* url; bool opens; };
    for (const Case& c : {Case{"https://example.com/games", true}, Case{"http://example.com", true},
                          Case{"market://details?id=com.novaraider.game", true}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{"", false}}) {
        // Emptied per case so that the size below counts only this button's press. Buttons of
        // earlier cases remain, but nobody presses them again.
        opened.clear();
        auto* b = engine.CreateObject("Link")->AddComponent<ZARButtonOpenURL>();
        b->urlName = c.url;
        Frames(1);
        b->OnMouseDown();
        // Gives a delayed opening 0.6 s to happen, so an empty list means a refusal and not a link
        // still waiting.
        Frames(30);
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    }
    Application::SetUrlLauncher(nullptr);
    Application::ClearOpenedUrls();
}

TEST_F(MenuButtonsTest, TheFunctionButtonSendsOnAPressOrItsInputButton) {
    GameObject* target = engine.CreateObject("Target");
    auto* got = target->AddComponent<Pressed>();
    auto* b = engine.CreateObject("Fn")->AddComponent<ZARButtonFunction>();
    b->functionTarget = ObjectRef(*target);
    b->functionName = "Take";
    b->functionParameter = 2;
    b->buttonName = "Submit";
    Frames(1);
    b->OnMouseDown();
    // Return is bound to the "Submit" button, so this is the second way to fire. With the direct
    // press it gives two calls, both with the parameter 2.
    input.QueueKey(KeyCode::Return, true);
    Frames(1);
    input.QueueKey(KeyCode::Return, false);
    // The extra frames after the release would show a repeated send, which would make the list
    // longer than two.
    Frames(3);
    EXPECT_EQ(got->values, (std::vector<float>{2, 2}));
    b->functionTarget = ObjectRef();
    b->OnMouseDown(); // no target: nothing, no crash
    EXPECT_EQ(got->values.size(), 2u);
}

TEST_F(MenuButtonsTest, AFunctionButtonOnTheHudAnswersATouchAMouseClickAKeyAndAPadButton) {
    engine.Add<PhysicsSystem>();
    // Lives on the test's stack while the engine holds only its address. It must be removed from
    // the engine at the end of the test, before it is destroyed.
    PointerSystem pointer;
    engine.AddSystem(&pointer);
    Screen::SetSize(1280, 720);
    GameObject* cam = engine.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 0, -10});
    // Half the visible height is 5 units, so 720 pixels cover 10 units and one unit is 72 pixels.
    // The touch and mouse coordinates below depend on this.
    cam->AddComponent<Camera>()->orthographicSize = 5;
    GameObject* target = engine.CreateObject("Inventory");
    auto* got = target->AddComponent<Pressed>();
    GameObject* slot = engine.CreateObject("Slot1");
    slot->transform().SetPosition({5, -4, 0});
    // The pointer finds the slot through this collider, which is why the physics system was added
    // first.
    slot->AddComponent<BoxCollider3D>();
    auto* b = slot->AddComponent<ZARButtonFunction>();
    b->functionTarget = ObjectRef(*target);
    b->functionName = "Take";
    b->buttonName = "Submit"; // Return and pad button 0
    Frames(1);
    // (5, -4) in world is (640 + 5 * 72, 360 - 4 * 72) on a 1280 x 720 screen showing 10 units of height.
    input.QueueTouch(1, 1000, 72, TouchPhase::Began);
    Frames(1);
    input.QueueTouch(1, 1000, 72, TouchPhase::Ended);
    Frames(1);
    EXPECT_EQ(got->values.size(), 1u) << "touch";
    // The mouse goes to the same pixel as the touch. From here on each kind of input must add
    // exactly one call, so the expected total rises by one each time.
    input.QueueMouseMove(1000, 72);
    input.QueueMouseButton(0, true);
    Frames(1);
    input.QueueMouseButton(0, false);
    Frames(1);
    EXPECT_EQ(got->values.size(), 2u) << "mouse";
    input.QueueKey(KeyCode::Return, true);
    Frames(1);
    input.QueueKey(KeyCode::Return, false);
    Frames(1);
    EXPECT_EQ(got->values.size(), 3u) << "key";
    input.QueueJoystickButton(0, 0, true);
    Frames(1);
    input.QueueJoystickButton(0, 0, false);
    Frames(1);
    EXPECT_EQ(got->values.size(), 4u);
    engine.RemoveSystem(&pointer);
}

// Adds sound to the menu fixture. The base constructor has already run by then, so the preference
// store is in place before a toggle reads its state.
class ToggleSoundTest : public MenuButtonsTest {
protected:
    ToggleSoundTest() { engine.Add<AudioSystem>(); }
    // Makes a music source and a toggle with three states at volumes 1, 0.5 and 0. The argument is
    // the state set in the scene, which a stored one can override.
    ZARToggleSound* Toggle(int designed = 0) {
        music = engine.CreateObject("Music")->AddComponent<AudioSource>();
        GameObject* o = engine.CreateObject("Toggle");
        o->SetActive(false); // fields first: the state is read on creation
        auto* t = o->AddComponent<ZARToggleSound>();
        t->soundObject = ObjectRef(music->gameObject());
        for (float v : {1.0f, 0.5f, 0.0f}) t->soundStates.push_back({v, SpriteRef()});
        t->currentState = designed;
        // Switching the object on makes the toggle read its state, so all its fields must be
        // filled by now.
        o->SetActive(true);
        return t;
    }
    // The source of the latest Toggle call. A second call replaces it, so a volume read afterwards
    // belongs to the new toggle.
    AudioSource* music = nullptr;
};

TEST_F(ToggleSoundTest, CyclesTheVolumeAndRemembersTheStateAcrossRuns) {
    ZARToggleSound* t = Toggle();
    EXPECT_FLOAT_EQ(music->volume(), 1);
    std::vector<float> volumes;
    for (int i = 0; i < 3; ++i) {
        // From state 0 the presses lead to 1, 2 and back to 0, which gives the volumes 0.5, 0 and
        // 1.
        t->OnMouseDown();
        volumes.push_back(music->volume());
    }
    EXPECT_EQ(volumes, (std::vector<float>{0.5f, 0, 1}));
    t->ToggleSound();
    // The fallback of -1 is no valid state, so a missing entry can't be mistaken for a stored one.
    EXPECT_EQ(Preferences::GetInt("MusicVolume", -1), 1);
    engine.Destroy(&t->gameObject());
    Frames(1);
    // Building a second toggle on the same store plays the part of a new run. It is designed with
    // state 0, so ending up in 1 can only come from the store.
    ZARToggleSound* again = Toggle(0);
    EXPECT_EQ(again->currentState, 1) << "the stored state wins over the designed one";
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
}

TEST_F(ToggleSoundTest, AStoredStateOutOfRangeFallsBackToTheFirst) {
    Preferences::SetInt("MusicVolume", 9);
    // Valid states are 0 to 2, and 9 is stored. The designed state is 2 so that the result 0 shows
    // a fall back to the first state and not to the designed one. The 9 is overwritten with 0 as
    // well.
    ZARToggleSound* t = Toggle(2);
    EXPECT_EQ(t->currentState, 0);
    EXPECT_FLOAT_EQ(music->volume(), 1);
    EXPECT_EQ(Preferences::GetInt("MusicVolume", -1), 0);
}

} // namespace
