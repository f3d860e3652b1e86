// Game controllers through the SDL backend, on SDL's virtual joystick: a pad shaped as Linux's xpad driver
// reports an Xbox 360 pad (11 buttons, 6 axes, a hat), mapped by the line the game ships for it, plugged in
// and out while frames run. Without a display the window is SDL's offscreen one.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>
#include <vector>

#include "ScopedEnv.h"
#include "platform/Engine.h"
#include "platform/PreferenceStore.h"
#include "platform/audio/AudioSystem.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/sdl/SdlBackend.h"

using namespace platform;
namespace fs = std::filesystem;

using testing_support::HasDisplay;
using testing_support::ScopedEnv;

namespace {

constexpr Uint16 kVendor = 0x1209, kProduct = 0x4e52; // the test pad's own ids
constexpr const char* kShippedName = "Xbox 360 Controller";

std::vector<std::string> MappingLines(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty() && line[0] != '#') lines.push_back(line);
    return lines;
}

// The source tree's copy, found from this file (the build names sources by their full path).
fs::path ShippedMappings() {
    return fs::path(__FILE__).parent_path().parent_path().parent_path().parent_path() / "assets" /
           "gamecontrollerdb.txt";
}

TEST(ControllerMappings, EveryShippedLineAddsAPadWithTheControlsTheGamePlaysWith) {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    std::vector<std::string> lines = MappingLines(ShippedMappings());
    EXPECT_FALSE(lines.empty()) << ShippedMappings();
    std::set<std::string> guids;
    for (const std::string& line : lines) {
        EXPECT_TRUE(guids.insert(line.substr(0, line.find(','))).second) << "the pad comes twice: " << line;
        for (const char* control : {",a:", ",b:", ",leftx:", ",lefty:", ",dpup:", ",dpdown:", ",dpleft:", ",dpright:"})
            EXPECT_NE(line.find(control), std::string::npos) << control << " missing: " << line;
        EXPECT_EQ(line.substr(line.size() - std::string(",platform:Linux,").size()), ",platform:Linux,") << line;
        // 1: a pad SDL did not map; 0 would overwrite SDL's own mapping, -1 is a line SDL cannot read.
        EXPECT_EQ(SDL_GameControllerAddMapping(line.c_str()), 1) << line << ": " << SDL_GetError();
    }
    SDL_Quit();
}

class SdlControllerTest : public ::testing::Test {
protected:
    SdlControllerTest() {
        root = fs::temp_directory_path() / ("nr_sdl_pad_" + std::to_string(::getpid()));
        fs::create_directories(root / "data");
        engine.Add<AudioSystem>();
        engine.Add<PreferenceStore>(root / "data");
        engine.SetAssetRoot(root);
        engine.AddSystem(&render);
        SDL_SetHint(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT, "0x1209/0x4e52"); // pads on the machine stay out
        // SDL drops pad input while no window has the keyboard focus, and the test's window never gets it
        // (offscreen, or Xvfb with no window manager).
        SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
        WriteMappings();
        SdlOptions o;
        o.width = 320;
        o.height = 180;
        o.renderSystem = &render;
        backend = std::make_unique<SdlBackend>(o);
    }
    ~SdlControllerTest() override {
        if (pad) SDL_JoystickClose(pad);
        backend->Shutdown(engine);
        engine.RemoveSystem(&render);
        SDL_ResetHint(SDL_HINT_GAMECONTROLLER_IGNORE_DEVICES_EXCEPT);
        SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
        fs::remove_all(root);
    }

    static int Attach() {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_UNKNOWN; // a plain joystick: a controller only through a mapping
        d.naxes = 6;
        d.nbuttons = 11;
        d.nhats = 1;
        d.vendor_id = kVendor;
        d.product_id = kProduct;
        d.name = "Nova Raider Test Pad";
        return SDL_JoystickAttachVirtualEx(&d);
    }
    // The shipped line of the pad it is shaped as, under the GUID SDL gives the virtual pad.
    void WriteMappings() {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        int index = Attach();
        ASSERT_GE(index, 0) << SDL_GetError();
        char guid[33] = {};
        SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
        SDL_JoystickDetachVirtual(index);
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        std::string mapping;
        for (const std::string& line : MappingLines(ShippedMappings()))
            if (line.find(std::string(",") + kShippedName + ",") != std::string::npos)
                mapping = line.substr(line.find(','));
        ASSERT_FALSE(mapping.empty()) << "no " << kShippedName << " in " << ShippedMappings();
        std::ofstream(root / "gamecontrollerdb.txt") << "# the test pad\n" << guid << mapping << "\n";
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            ASSERT_TRUE(backend->PumpEvents(engine));
            engine.Step(1.0f / 60.0f);
            backend->Present(engine);
        }
    }
    // The test holds the pad open to move its sticks and press its buttons.
    void PlugIn() {
        int index = Attach();
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr) << SDL_GetError();
        SDL_JoystickSetVirtualAxis(pad, 2, SDL_JOYSTICK_AXIS_MIN); // triggers at rest
        SDL_JoystickSetVirtualAxis(pad, 5, SDL_JOYSTICK_AXIS_MIN);
    }
    void Unplug() {
        SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        pad = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickIsVirtual(i) && SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
    }
    void Press(int button, bool down) { SDL_JoystickSetVirtualButton(pad, button, down ? SDL_PRESSED : SDL_RELEASED); }
    static std::vector<std::string> Pads() { return Input::GetJoystickNames(); }

    ScopedEnv audioDriver{"SDL_AUDIODRIVER", "dummy"};
    ScopedEnv videoDriver{"SDL_VIDEODRIVER", HasDisplay() ? std::getenv("SDL_VIDEODRIVER") : "offscreen"};
    ScopedEnv renderDriver{"SDL_RENDER_DRIVER", HasDisplay() ? std::getenv("SDL_RENDER_DRIVER") : "software"};
    ScopedEnv framebuffer{"SDL_FRAMEBUFFER_ACCELERATION",
                          HasDisplay() ? std::getenv("SDL_FRAMEBUFFER_ACCELERATION") : "0"};
    fs::path root;
    Engine engine;
    RenderSystem render;
    std::unique_ptr<SdlBackend> backend;
    SDL_Joystick* pad = nullptr;
};

TEST_F(SdlControllerTest, APadPluggedInMidRunSteersByStickAndDpadAndConfirmsAndGoesBack) {
    ASSERT_TRUE(backend->Init(engine));
    Run(10);
    EXPECT_TRUE(Pads().empty());
    PlugIn();
    Run(1);
    EXPECT_EQ(Pads(), std::vector<std::string>{kShippedName}) << "named by the mapping file's line";
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f);

    struct Steer {
        const char* what;
        int axis, hat;
        Sint16 value;
        Uint8 hatValue;
        float horizontal, vertical;
    };
    const Steer steers[] = {
        {"stick right", 0, -1, SDL_JOYSTICK_AXIS_MAX, 0, 1, 0},
        {"stick left", 0, -1, SDL_JOYSTICK_AXIS_MIN, 0, -1, 0},
        {"stick up", 1, -1, SDL_JOYSTICK_AXIS_MIN, 0, 0, 1}, // the stick's y is down; the game's is up
        {"stick down", 1, -1, SDL_JOYSTICK_AXIS_MAX, 0, 0, -1},
        {"d-pad left", -1, 0, 0, SDL_HAT_LEFT, -1, 0},
        {"d-pad up and right", -1, 0, 0, SDL_HAT_RIGHTUP, 1, 1},
        {"d-pad down", -1, 0, 0, SDL_HAT_DOWN, 0, -1},
    };
    for (const Steer& s : steers) {
        if (s.axis >= 0) SDL_JoystickSetVirtualAxis(pad, s.axis, s.value);
        else SDL_JoystickSetVirtualHat(pad, s.hat, s.hatValue);
        Run(1);
        EXPECT_NEAR(Input::GetAxis("Horizontal"), s.horizontal, 1e-3f) << s.what;
        EXPECT_NEAR(Input::GetAxis("Vertical"), s.vertical, 1e-3f) << s.what;
        if (s.axis >= 0) SDL_JoystickSetVirtualAxis(pad, s.axis, 0);
        else SDL_JoystickSetVirtualHat(pad, s.hat, SDL_HAT_CENTERED);
        Run(1);
        EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "after " << s.what;
        EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "after " << s.what;
    }

    // A (button 0 on this pad) confirms, B (button 1) goes back; a press is down in its frame only.
    struct Button {
        int raw;
        const char* pressed;
        const char* other;
    };
    for (const Button& b : {Button{0, "Submit", "Cancel"}, Button{1, "Cancel", "Submit"}}) {
        Press(b.raw, true);
        Run(1);
        EXPECT_TRUE(Input::GetButtonDown(b.pressed)) << b.pressed;
        EXPECT_FALSE(Input::GetButton(b.other)) << b.pressed;
        Run(1);
        EXPECT_TRUE(Input::GetButton(b.pressed)) << b.pressed;
        EXPECT_FALSE(Input::GetButtonDown(b.pressed)) << b.pressed;
        Press(b.raw, false);
        Run(1);
        EXPECT_TRUE(Input::GetButtonUp(b.pressed)) << b.pressed;
    }
}

TEST_F(SdlControllerTest, UnpluggingLetsGoOfWhatThePadHeldAndPluggingInAgainSteersAgain) {
    ASSERT_TRUE(backend->Init(engine));
    Run(5);
    PlugIn();
    Run(1);
    SDL_JoystickSetVirtualAxis(pad, 0, SDL_JOYSTICK_AXIS_MAX);
    SDL_JoystickSetVirtualHat(pad, 0, SDL_HAT_UP);
    Press(0, true);
    Run(2);
    ASSERT_NEAR(Input::GetAxis("Horizontal"), 1, 1e-3f);
    ASSERT_TRUE(Input::GetButton("Submit"));

    Unplug();
    Run(1);
    EXPECT_TRUE(Pads().empty());
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "no stick left pushed by a pad that has gone";
    EXPECT_EQ(Input::GetAxis("Vertical"), 0.0f) << "nor a d-pad";
    EXPECT_FALSE(Input::GetButton("Submit"));
    EXPECT_TRUE(Input::GetButtonUp("Submit"));
    Run(30); // the run goes on without it

    PlugIn();
    Run(1);
    EXPECT_EQ(Pads(), std::vector<std::string>{kShippedName});
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "a new pad starts centred";
    SDL_JoystickSetVirtualAxis(pad, 0, SDL_JOYSTICK_AXIS_MIN);
    Run(1);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -1, 1e-3f);
}

} // namespace
