/*
 * Checks how input settings are read from JSON and how an input system uses them. Text or a path
 * goes through Parse or Load, and the result is compared with the built-in defaults or checked
 * field by field. A LogCapture made before each reading collects the messages, so a test can also
 * tell whether a fallback or a skipped entry was reported. The last test hands settings built in
 * code to a running engine and reads an axis back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "InputFixture.h"
#include "platform/Log.h"

using namespace platform;

namespace {

TEST(InputSettingsTest, TheShippedFileHoldsTheBuiltInDefaults) {
    // The empty log matters as much as the equality: a file that failed to load would also compare
    // equal, because the fallback is the defaults.
    LogCapture log;
    InputSettings shipped =
        InputSettings::Load(std::filesystem::path(NR_SOURCE_ROOT) / "assets" / InputSettings::kProjectFile);
    EXPECT_EQ(log.Lines().size(), 0u) << log.Joined();
    EXPECT_TRUE(shipped == InputSettings::Defaults())
        << "assets/settings/input.json and InputSettings::Defaults() must say the same";
}

TEST(InputSettingsTest, AMissingFileFallsBackToTheDefaultsWithAWarning) {
    LogCapture log;
    InputSettings s = InputSettings::Load("/nonexistent/dir/input.json");
    EXPECT_TRUE(s == InputSettings::Defaults());
    EXPECT_TRUE(log.Contains("/nonexistent/dir/input.json not found; using the built-in axes and buttons"));
}

struct BadFile {
    const char* what;
    const char* text;
};

TEST(InputSettingsTest, AFileThatIsNotSettingsFallsBackToTheDefaults) {
    // Each text fails a different check, from broken syntax to wrong types. The version must be
    // the number 1, so the text "1" is refused, and 1e999 is past the largest double, about
    // 1.8e308.
    const std::vector<BadFile> cases = {
        {"not JSON", "{\"version\": 1, \"axes\": ["},
        {"a list", "[]"},
        {"no version", "{\"axes\": []}"},
        {"a version of text", "{\"version\": \"1\", \"axes\": []}"},
        {"another version", "{\"version\": 2, \"axes\": []}"},
        {"axes not a list", "{\"version\": 1, \"axes\": {}}"},
        {"buttons not a list", "{\"version\": 1, \"axes\": [], \"buttons\": 3}"},
        {"a number beyond double range", "{\"version\": 1, \"axes\": [{\"name\": \"X\", \"gravity\": 1e999}]}"},
    };
    for (const auto& c : cases) {
        // A fresh capture per case keeps the count of one message from including earlier cases.
        LogCapture log;
        InputSettings s = InputSettings::Parse(c.text, "bad.json");
        EXPECT_TRUE(s == InputSettings::Defaults()) << c.what;
        ASSERT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_EQ(log.Lines()[0].level, LogLevel::Error) << c.what;
        EXPECT_TRUE(log.Contains("bad.json")) << c.what;
    }
}

TEST(InputSettingsTest, BadEntriesAreSkippedAndTheRestIsUsed) {
    LogCapture log;
    InputSettings s = InputSettings::Parse(R"({"version": 1,
        "axes": [
            {"name": "Steer", "type": "keys", "negative": "Q", "positive": "E", "sensitivity": 5, "snap": false},
            {"name": "Pad", "type": "joystick", "axis": 3, "joystick": 2, "invert": true},
            {"name": "Wheel", "type": "mouse", "axis": "Y", "sensitivty": 2},
            {"name": "Broken", "positive": "NoSuchKey"},
            {"name": "Broken2", "type": "stick"},
            {"name": "Broken3", "type": "joystick", "axis": 8},
            {"name": "Broken4", "dead": "low"},
            {"positive": "E"},
            "Horizontal"
        ],
        "buttons": [
            {"name": "Boost", "keys": ["Space", "joystickbutton2"]},
            {"name": "Bad", "keys": ["Space", 7]},
            {"name": "Bad2"}
        ]})",
                                           "game.json");
    ASSERT_EQ(s.axes.size(), 3u);
    EXPECT_EQ(s.axes[0].name, "Steer");
    EXPECT_EQ(s.axes[0].positive, KeyCode::E);
    EXPECT_EQ(s.axes[0].sensitivity, 5.0f);
    EXPECT_EQ(s.axes[0].gravity, 3.0f) << "fields left out keep their defaults";
    EXPECT_FALSE(s.axes[0].snap);
    EXPECT_EQ(s.axes[1].type, AxisType::Joystick);
    EXPECT_EQ(s.axes[1].axis, 3);
    EXPECT_EQ(s.axes[1].joystick, 2);
    EXPECT_EQ(s.axes[1].dead, 0.19f) << "a stick's own default dead zone";
    EXPECT_TRUE(s.axes[1].invert);
    EXPECT_EQ(s.axes[2].type, AxisType::Mouse);
    EXPECT_EQ(s.axes[2].axis, 1);
    ASSERT_EQ(s.buttons.size(), 1u);
    // Key names match without regard to case: "joystickbutton2" in the text yields
    // JoystickButton2.
    EXPECT_EQ(s.buttons[0].keys, (std::vector<KeyCode>{KeyCode::Space, KeyCode::JoystickButton2}));
    // Numbers in the messages are positions in the file's list from 0, with skipped entries
    // counted: "Broken3" is the sixth entry and is reported as axis 5.
    EXPECT_TRUE(log.Contains("game.json: axis 3 skipped: \"positive\" names no key: \"NoSuchKey\""));
    EXPECT_TRUE(log.Contains("game.json: axis 5 skipped: \"axis\" must be X, Y or a whole number from 0 to 7"));
    EXPECT_TRUE(log.Contains("game.json: axis 8 skipped: not an object"));
    EXPECT_TRUE(log.Contains("game.json: button 1 skipped"));
    EXPECT_TRUE(log.Contains("axis \"Wheel\" has an unknown field \"sensitivty\""));
    // Six axes and two buttons are dropped. The misspelt field on "Wheel" is only reported, so
    // that axis is kept and not counted.
    EXPECT_EQ(log.Count("skipped"), 8);
}

TEST(InputSettingsTest, AnInputSystemReadsTheAxesItIsGiven) {
    Engine engine;
    InputSettings s;
    AxisDef steer;
    steer.name = "Steer";
    steer.positive = KeyCode::E;
    steer.sensitivity = 10;
    s.axes = {steer};
    InputSystem& input = engine.Add<InputSystem>(s);
    input.QueueKey(KeyCode::E, true);
    engine.Step(0.02f);
    // One 0.02 s step at a sensitivity of 10 a second moves the axis 10 * 0.02 = 0.2 towards the
    // held key.
    EXPECT_NEAR(Input::GetAxis("Steer"), 0.2f, 1e-6f);
    LogCapture log;
    EXPECT_EQ(Input::GetAxis("Horizontal"), 0.0f) << "only the given axes exist";
}

} // namespace
