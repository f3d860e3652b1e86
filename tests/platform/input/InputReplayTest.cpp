/*
 * Checks that recorded input plays back exactly and that recordings are read strictly. The main
 * test feeds a scripted player into one engine while recording, replays the file into a second
 * engine, and compares a one-line text of the readable input state frame by frame. Other tests
 * write small recordings by hand to check how a replay ends and how errors are reported, or turn
 * single events and key names into text and back. The files go into a scratch folder shared by the
 * whole program.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/input/Input.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputSystem.h"

using namespace platform;

namespace {

// One scratch folder for this test program, removed when it ends.
struct ScratchDir {
    // The process id keeps two copies of this program, running at the same time, out of each
    // other's folder.
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("nr_input_tests_" + std::to_string(::getpid()));
    ScratchDir() { std::filesystem::create_directories(path); }
    ~ScratchDir() {
        // With an error code, remove_all reports a failed removal here instead of throwing, which
        // would end the program because this is a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

std::filesystem::path TempFile(const std::string& name) {
    // Built on the first call and destroyed at normal program exit, so the tests share one folder
    // and a repeated name refers to the same file.
    static ScratchDir dir;
    return dir.path / name;
}

// A file that cannot be opened gives an empty string, not an error.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so it is flushed and closed by the end of the statement and the file
// can be read straight after. Earlier content is replaced.
void WriteAll(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// Everything the game can read this frame, as one line.
std::string Reading() {
    // The values come from the static Input calls, so this must run after the engine's step and
    // while that engine is still alive.
    std::string r;
    // The three flags after a key's name are held, went down and went up. A key pressed in this
    // frame reads TrueTrueFalse, and one just let go reads FalseFalseTrue.
    for (KeyCode k : {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::Escape, KeyCode::Return, KeyCode::Mouse0,
                      KeyCode::JoystickButton0, KeyCode::JoystickButton1})
        r += Str(KeyName(k), ":", Input::GetKey(k), Input::GetKeyDown(k), Input::GetKeyUp(k), " ");
    // The smoothed value comes first and the raw one after the slash. The smoothed one builds up
    // over frames, so a single wrong frame time would show here.
    for (const char* axis : {"Horizontal", "Vertical", "Mouse X", "Mouse Y"})
        r += Str(axis, "=", Input::GetAxis(axis), "/", Input::GetAxisRaw(axis), " ");
    for (const char* button : {"Fire1", "BButton", "Submit"})
        r += Str(button, ":", Input::GetButton(button), Input::GetButtonDown(button), Input::GetButtonUp(button), " ");
    r += Str("mouse", Input::mousePosition(), " touches", Input::touchCount());
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        r += Str(" [", t.fingerId, t.position, t.deltaPosition, TouchPhaseName(t.phase), "]");
    }
    r += Str(" accel", Input::acceleration(), " pads");
    for (const auto& n : Input::GetJoystickNames()) r += Str(" '", n, "'");
    r += Str(" any", Input::anyKey(), Input::anyKeyDown(), " touch", Input::touchSupported(), Input::mousePresent());
    return r;
}

// A scripted player: a bit of everything, with taps shorter than a frame, at uneven frame times.
void Script(int frame, InputSystem& in) {
    // Queues the input for one frame, so it must be called before that frame's step. Frames
    // without a case add nothing, but keys and sticks set earlier stay as they are.
    switch (frame) {
    case 0:
        in.SetDevices(true, true);
        // The quote and the line break would spoil a format of one event a line unless names are
        // escaped.
        in.SetJoysticks({"Pad \"One\"", "Two\nlines"});
        in.QueueMouseMove(200, 100);
        break;
    case 1: in.QueueKey(KeyCode::RightArrow, true); break;
    case 3:
        in.QueueMouseMove(230.5f, 90.25f);
        in.QueueMouseButton(0, true);
        // The id does not fit in 32 bits, so a recording that narrowed it would not give the same
        // finger back.
        in.QueueTouch(123456789012345, 50, 60, TouchPhase::Began);
        break;
    case 4:
        // Down and up arrive before the same step. The press shows in frame 4 and the release in
        // frame 5, so the tap is not lost; the checks on recorded[4] and recorded[5] rely on this.
        in.QueueKey(KeyCode::Return, true);
        in.QueueKey(KeyCode::Return, false);
        in.QueueTouch(123456789012345, 55, 61, TouchPhase::Moved);
        in.SetJoystickAxis(0, 1, 0.7f);
        break;
    case 6:
        in.QueueKey(KeyCode::RightArrow, false);
        in.QueueKey(KeyCode::LeftArrow, true);
        in.QueueJoystickButton(1, 1, true);
        in.SetAcceleration({0.25f, -0.5f, -0.8f});
        break;
    case 7:
        in.QueueTouch(123456789012345, 56, 62, TouchPhase::Ended);
        // A second finger that touches and lifts within one frame must still be seen as Began in
        // frame 7.
        in.QueueTouch(2, 10, 10, TouchPhase::Began);
        in.QueueTouch(2, 10, 10, TouchPhase::Ended);
        in.QueueMouseButton(0, false);
        break;
    case 9:
        in.QueueJoystickButton(1, 1, false);
        in.SetJoystickAxis(0, 1, 0.0f);
        in.QueueKey(KeyCode::LeftArrow, false);
        break;
    default: break;
    }
}

// The last scripted event is in frame 9; the frames after it let the axes fall back to rest, and
// those readings are compared too.
constexpr int kFrames = 16;
// Repeats 0.02, 0.0166667, 0.0333333. Uneven steps make the axis ramps depend on the recorded
// times, so a replay at a fixed step would read differently.
float FrameTime(int frame) { return frame % 3 == 0 ? 0.02f : (frame % 3 == 1 ? 0.0166667f : 0.0333333f); }

TEST(InputReplayTest, AReplayIntoAFreshEngineReadsTheSameEveryFrame) {
    const auto file = TempFile("script.rec");
    std::vector<std::string> recorded, replayed;
    {
        // The block destroys the recording engine before the replaying one is made, so nothing is
        // carried over but the file.
        Engine engine;
        InputSystem& input = engine.Add<InputSystem>();
        ASSERT_TRUE(input.StartRecording(file, 4242));
        for (int f = 0; f < kFrames; ++f) {
            Script(f, input);
            engine.Step(FrameTime(f));
            recorded.push_back(Reading());
        }
        input.StopRecording();
    }
    {
        Engine engine;
        InputSystem& input = engine.Add<InputSystem>();
        ASSERT_TRUE(input.StartReplay(file));
        EXPECT_EQ(input.ReplaySeed(), 4242u);
        for (int f = 0; f < kFrames; ++f) {
            // Asked for before the step, since it gives the length of the frame about to run.
            auto dt = input.ReplayFrameDelta();
            ASSERT_TRUE(dt.has_value()) << "frame " << f;
            // Script leaves Escape alone, so the recorded lines show it as up, and a press that
            // got through would make the comparison below fail.
            input.QueueKey(KeyCode::Escape, true); // live input has no say in a replay
            engine.Step(*dt);
            replayed.push_back(Reading());
        }
        EXPECT_FALSE(input.ReplayFailed());
    }
    ASSERT_EQ(replayed.size(), recorded.size());
    for (size_t f = 0; f < recorded.size(); ++f) EXPECT_EQ(replayed[f], recorded[f]) << "frame " << f;
    // The script really exercised the state: spot checks of the recording itself.
    EXPECT_NE(recorded[4].find("Return:TrueTrueFalse"), std::string::npos) << recorded[4];
    EXPECT_NE(recorded[5].find("Return:FalseFalseTrue"), std::string::npos) << recorded[5];
    EXPECT_NE(recorded[7].find("Began]"), std::string::npos) << recorded[7];
    EXPECT_NE(recorded[0].find("'Pad \"One\"' 'Two\nlines'"), std::string::npos) << recorded[0];

    const std::string text = ReadAll(file);
    // The first 21 characters are the header line (10), the seed line (10) and the 0 that starts
    // the first event of frame 0.
    EXPECT_EQ(text.substr(0, 21), "nrinput 1\nseed 4242\n0") << text;
    EXPECT_NE(text.find("\n3 touch 123456789012345 50 60 Began\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\n0 joysticks \"Pad \\\"One\\\"\" \"Two\\nlines\"\n"), std::string::npos)
        << "a name cannot break the one-line-an-event form";
}

TEST(InputReplayTest, ReplayEndsCleanlyLettingGoOfWhatItHeld) {
    Engine engine;
    InputSystem& input = engine.Add<InputSystem>();
    const auto file = TempFile("held.rec");
    // Comments, blank lines and a missing seed are accepted. Frames count from 0, and frames 0 and
    // 1 have no events.
    WriteAll(file, "# a hand-written script\nnrinput 1\n\n2 key Escape down\n2 touch 1 5 5 Began\n3 padbutton 0 0 down\n");
    ASSERT_TRUE(input.StartReplay(file));
    EXPECT_FALSE(input.ReplayFrameDelta().has_value()) << "a script need not give frame times";
    // Plays frames 0, 1 and 2, so the Escape press of frame 2 has just happened.
    engine.Run(3, 0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    engine.Step(0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::JoystickButton0));
    // Frame 3 was the last one, but the replay is still on; it ends in the step after it, which
    // lets go of the keys and the touch.
    EXPECT_TRUE(input.IsReplaying());
    engine.Step(0.02f);
    EXPECT_FALSE(input.IsReplaying());
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::JoystickButton0));
    ASSERT_EQ(Input::touchCount(), 1);
    // The script never lifts the finger, so its touch is reported as canceled rather than ended.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
    input.QueueKey(KeyCode::A, true);
    engine.Step(0.02f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::A)) << "live input counts again";
}

struct BadRecording {
    const char* body;  // after the header line
    int line;          // of the error
    const char* why;
    int framesPlayed;  // frames that still replay before it
};

TEST(InputReplayTest, FormatErrorsNameFileAndLineAndTheReplayStopsBeforeThem) {
    // The long frame number is the largest signed 64-bit value, which is refused like a word that
    // is no number. The last body has no line end, as when writing stopped halfway.
    const std::vector<BadRecording> cases = {
        {"0 key Escape down\n1 key Escpe up\n", 3, "unknown key 'Escpe'", 1},
        {"0 key Escape sideways\n", 2, "'sideways' is neither down nor up", 0},
        {"0 frame 0.02\n1 frame 0.02\n0 key A down\n", 4, "frame 0 comes after frame 1", 2},
        {"0 frame 0.02\nx key A down\n", 3, "'x' is not a frame number", 1},
        {"0 frame 0.02\n9223372036854775807 key A down\n", 3, "'9223372036854775807' is not a frame number", 1},
        {"0 padaxis 0 9 0.5\n", 2, "axis '9' is not a whole number from 0 to 7", 0},
        {"0 mouse 1 nan\n", 2, "'nan' is not a finite number", 0},
        {"0 touch 1 5 5 Tapped\n", 2, "unknown touch phase 'Tapped'", 0},
        {"0 joysticks \"unclosed\n", 2, "a quoted name is not closed", 0},
        {"0 frame 0.02\n0 warp 9\n", 3, "unknown event 'warp'", 1},
        {"0 frame 0.02\n1 key A do", 3, "'do' is neither down nor up", 1}, // cut short by a crash
    };
    for (const auto& c : cases) {
        const auto file = TempFile("bad.rec");
        WriteAll(file, std::string("nrinput 1\n") + c.body);
        LogCapture log;
        // With a good header, opening still gives a player when a later line is bad. The error is
        // known at once, before a frame has been played.
        auto player = InputPlayer::Open(file);
        ASSERT_NE(player, nullptr) << c.body;
        EXPECT_TRUE(player->Failed());
        EXPECT_EQ(player->Error(), Str(file.string(), ":", c.line, ": ", c.why)) << c.body;
        EXPECT_TRUE(log.Contains(player->Error()));
        EXPECT_EQ(player->FrameCount(), c.framesPlayed) << c.body;
    }
}

TEST(InputReplayTest, AFileThatIsNoRecordingIsRefused) {
    Engine engine;
    InputSystem& input = engine.Add<InputSystem>();
    const auto file = TempFile("notarec.txt");
    WriteAll(file, "{\"version\": 1}\n");
    LogCapture log;
    // Unlike a bad line further down, a wrong header or an unreadable file means that no replay
    // starts at all.
    EXPECT_FALSE(input.StartReplay(file));
    EXPECT_FALSE(input.StartReplay(TempFile("missing.rec")));
    EXPECT_FALSE(input.IsReplaying());
    EXPECT_TRUE(log.Contains("notarec.txt:1: not an input recording (expected \"nrinput 1\")"));
    EXPECT_TRUE(log.Contains("cannot read"));
}

TEST(InputReplayTest, EveryEventSurvivesItsTextForm) {
    // Values at the edges of the format: tiny and huge floats, a negative finger id, an empty
    // name, names with a tab, a backslash and quotes, and an empty list.
    const std::vector<InputEvent> events = {
        InputEvent::Key(KeyCode::KeypadEnter, true),
        InputEvent::Key(KeyCode::JoystickButton19, false),
        InputEvent::MouseMove({0.1f, 1e-7f}),
        InputEvent::PadButton(7, 19, true),
        InputEvent::PadAxis(3, 5, -0.333333343f),
        InputEvent::TouchAt(-9, {1919.5f, 0}, TouchPhase::Canceled),
        InputEvent::Acceleration({0.000123f, -1, 3.4e38f}),
        InputEvent::Joysticks({"", "tab\there", "back\\slash \"q\""}),
        InputEvent::Joysticks({}),
        InputEvent::Devices(false, true),
    };
    for (const auto& e : events) {
        InputEvent back;
        std::string why;
        ASSERT_TRUE(InputEvent::Parse(e.ToText(), back, why)) << e.ToText() << ": " << why;
        // The comparison is exact, so numbers must be written with enough digits to read back as
        // the same float.
        EXPECT_TRUE(back == e) << e.ToText();
        EXPECT_EQ(e.ToText().find('\n'), std::string::npos);
    }
}

} // namespace

namespace {

TEST(KeyNameTest, EveryKeyHasItsOwnNameAndTheNamesSayWhichKey) {
    // Starts at 1, so the key code with value 0 is left out. The round trip also shows that names
    // are unique: if two keys shared one, parsing could give back just one of them and the other
    // would fail.
    for (int i = 1; i < kKeyCodeCount; ++i) {
        auto k = static_cast<KeyCode>(i);
        EXPECT_EQ(ParseKeyCode(KeyName(k)), k) << KeyName(k);
    }
    // Spelled out because the loop above would also pass with names swapped between keys. The last
    // two entries work one way: lower case is accepted, and "Back" is a second name for Escape.
    const std::vector<std::pair<const char*, KeyCode>> names = {
        {"Return", KeyCode::Return},       {"KeypadEnter", KeyCode::KeypadEnter}, {"Escape", KeyCode::Escape},
        {"Home", KeyCode::Home},           {"Menu", KeyCode::Menu},               {"LeftArrow", KeyCode::LeftArrow},
        {"UpArrow", KeyCode::UpArrow},     {"RightAlt", KeyCode::RightAlt},       {"Digit0", KeyCode::Digit0},
        {"A", KeyCode::A},                 {"Z", KeyCode::Z},                     {"F1", KeyCode::F1},
        {"F12", KeyCode::F12},             {"Mouse2", KeyCode::Mouse2},           {"JoystickButton0", KeyCode::JoystickButton0},
        {"joystickbutton19", KeyCode::JoystickButton19}, {"Back", KeyCode::Escape},
    };
    for (auto [name, key] : names) EXPECT_EQ(ParseKeyCode(name), key) << name;
    // Letter case is forgiven but spaces are not: a name with spaces gives no key.
    EXPECT_EQ(ParseKeyCode("Joystick Button 1"), std::nullopt);
    EXPECT_EQ(KeyName(KeyCode::Back), "Escape");
}

} // namespace
