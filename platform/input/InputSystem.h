#pragma once
// The input service of the engine: the backend (or a replay) feeds raw events, and at the start of
// each frame (BeginFrame) they become the frame's InputState and the named axes and buttons that
// game code reads through Input. It is a service of the engine (Engine::Add<InputSystem>), added before
// any other system so that its BeginFrame runs first, and dies with the engine. Main thread only.
//
// Feed side (backend): every call below is queued and takes effect at the next frame's start, so a
// frame reads one consistent state. Positions are pixels with the origin at the bottom-left of the
// screen (a backend with a top-left origin passes screenHeight - y); pad axes are in [-1, 1] with y
// up positive. While a replay runs, the live feed is ignored.
//
// Axes advance on unscaled (real) frame time: menus and dialogs are navigated while the game clock
// is paused (time scale 0), as the common engines do.
//
// Recording and replay: StartRecording writes every event fed from then on, with its frame number
// and each frame's real time, to a text file (see InputRecorder.h); StartReplay feeds such a file
// back frame by frame instead of the live input. Run the replay's frames with ReplayFrameDelta() as
// the frame time and seed Random with ReplaySeed(), and a headless run repeats the recorded one.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/Engine.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputSettings.h"
#include "platform/input/InputState.h"

namespace platform {

class InputRecorder;
class InputPlayer;

class InputSystem : public EngineSystem {
public:
    explicit InputSystem(InputSettings settings = InputSettings::Defaults());
    ~InputSystem() override;
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    static InputSystem& Get(); // the current engine's; asserts that it has one
    static InputSystem* Current(); // null when no engine or no input service

    // --- feed (backend) ---
    // Keyboard keys; Mouse0..2 are the mouse buttons; JoystickButtonN is pad 0's button N.
    void QueueKey(KeyCode key, bool down);
    void QueueMouseMove(float x, float y);
    void QueueMouseButton(int button, bool down); // 0 left, 1 right, 2 middle
    // id: the backend's finger id (any value, stable while the finger is down). Phases Began, Moved,
    // Ended or Canceled; Stationary is what a touch without events reads.
    void QueueTouch(int64_t id, float x, float y, TouchPhase phase);
    void QueueJoystickButton(int pad, int button, bool down); // pad 0..7, button 0..19
    void SetJoystickAxis(int pad, int axis, float value);     // axis numbering in InputEvent.h
    void SetAcceleration(Vec3 g);
    // The connected pads by slot; keep a pad's slot while it stays connected and give "" for an
    // empty slot. A pad that leaves lets go of its buttons and axes.
    void SetJoysticks(std::vector<std::string> names);
    void SetDevices(bool touchSupported, bool mousePresent);
    // Any event in its raw form (scripts and tests).
    void Queue(InputEvent event);

    // --- settings ---
    void SetSettings(InputSettings settings);
    const InputSettings& Settings() const { return settings; }

    // --- recording and replay ---
    // Starts writing to file (replacing it); false, with a log line, when it cannot be created.
    bool StartRecording(const std::filesystem::path& file, std::optional<uint64_t> seed = std::nullopt);
    void StopRecording();
    bool IsRecording() const { return recorder != nullptr; }
    // Starts feeding the file's events from the next frame on; false, with a log line, when the file
    // cannot be read or is not a recording. A format error further in is logged with file and line
    // when the file is opened, and the replay ends cleanly before it (ReplayFailed() then).
    bool StartReplay(const std::filesystem::path& file);
    // Ends a replay now: everything it held is let go next frame and live input counts again.
    void StopReplay();
    bool IsReplaying() const { return player != nullptr; }
    bool ReplayFailed() const { return replayFailed; }
    // The recorded real time of the next frame to run, while the replay has one.
    std::optional<float> ReplayFrameDelta() const;
    std::optional<uint64_t> ReplaySeed() const;

    // --- reading (Input is the game's view of these) ---
    const InputState& State() const { return state; }
    float Axis(std::string_view name, bool raw);
    enum class Edge { Held, Down, Up };
    bool Button(std::string_view name, Edge edge);

    void BeginFrame() override;

private:
    struct NamedAxis {
        std::vector<int> entries; // indices into settings.axes
    };
    struct NamedButton {
        std::vector<KeyCode> keys;
    };
    void Feed(InputEvent event);
    void Rebuild();
    void AdvanceAxes(float dt);
    float EntryValue(int entry, bool raw) const;
    float KeyDirection(const AxisDef& a) const; // -1, 0 or 1 from the held keys
    bool AnyHeld(const std::vector<KeyCode>& keys, bool previous) const;
    void WarnUnknown(std::string_view kind, std::string_view name);

    InputSettings settings;
    InputState state;
    std::vector<InputEvent> pending; // fed since the last frame
    std::vector<InputEvent> carried; // waiting for a later frame (one change a frame)
    std::vector<float> axisValues;   // smoothed value of each key axis entry
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, NamedAxis, NameHash, std::equal_to<>> axesByName;
    std::unordered_map<std::string, NamedButton, NameHash, std::equal_to<>> buttonsByName;
    std::vector<std::string> warned;
    std::unique_ptr<InputRecorder> recorder;
    std::unique_ptr<InputPlayer> player;
    bool replayFailed = false;
    bool releaseAfterReplay = false;
    bool warnedReplayDelta = false;
    bool warnedLiveDuringReplay = false;
};

} // namespace platform
