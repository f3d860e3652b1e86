/*
 * Collects raw events between frames and turns them, once a frame, into an InputState and the
 * values of named axes and buttons. Accepted feed calls end in Feed, which fills pending, or drops
 * the event while a replay runs. BeginFrame gathers release, live and replayed events, hands them
 * to the recorder, applies them behind those carried over, and then advances the key axes. Axis
 * and Button look names up in tables that Rebuild derives from the settings, so settings must
 * change through SetSettings.
 */
#include "platform/input/InputSystem.h"

#include <cassert>
#include <cmath>

#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/input/InputPlayer.h"
#include "platform/input/InputRecorder.h"

namespace platform {
namespace {
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
} // namespace

// Goes through SetSettings so that the name tables and axis values exist before the first read.
InputSystem::InputSystem(InputSettings settings_) { SetSettings(std::move(settings_)); }

// Defined here because the header only forward-declares InputRecorder and InputPlayer, and
// unique_ptr needs the complete types to delete them.
InputSystem::~InputSystem() = default;

InputSystem& InputSystem::Get() {
    InputSystem* s = Current();
    assert(s && "the engine has no InputSystem: add it where the engine is built");
    return *s;
}

InputSystem* InputSystem::Current() { return Engine::HasCurrent() ? Engine::Current().Find<InputSystem>() : nullptr; }

// ---------------------------------------------------------------- feed

void InputSystem::QueueKey(KeyCode key, bool down) {
    int k = static_cast<int>(key);
    // Joystick button keys become button events of pad 0, so JoystickButton0 + 3 is its button 3.
    // InputState keeps pad buttons apart from keys, and this way the press lands with the pad's
    // other state.
    if (k >= static_cast<int>(KeyCode::JoystickButton0) && k < static_cast<int>(KeyCode::Count)) {
        QueueJoystickButton(0, k - static_cast<int>(KeyCode::JoystickButton0), down);
        return;
    }
    if (k <= 0 || k >= kKeyCodeCount) {
        Log::Warning("Input: key code ", k, " is not a key; ignored");
        return;
    }
    Feed(InputEvent::Key(key, down));
}

void InputSystem::QueueMouseMove(float x, float y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Log::Warning("Input: mouse position (", x, ", ", y, ") is not a number; ignored");
        return;
    }
    Feed(InputEvent::MouseMove({x, y}));
}

void InputSystem::QueueMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtonCount) return; // extra buttons of a fancy mouse
    Feed(InputEvent::Key(MouseButtonKey(button), down));
}

void InputSystem::QueueTouch(int64_t id, float x, float y, TouchPhase phase) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        Log::Warning("Input: touch position (", x, ", ", y, ") is not a number; ignored");
        return;
    }
    // Nothing to queue: InputState::BeginFrame marks a live touch Stationary by itself until an
    // event moves it.
    if (phase == TouchPhase::Stationary) return;
    Feed(InputEvent::TouchAt(id, {x, y}, phase));
}

void InputSystem::QueueJoystickButton(int pad, int button, bool down) {
    if (pad < 0 || pad >= kMaxJoysticks || button < 0 || button >= kJoystickButtonCount) return; // beyond what we read
    Feed(InputEvent::PadButton(pad, button, down));
}

void InputSystem::SetJoystickAxis(int pad, int axis, float value) {
    if (pad < 0 || pad >= kMaxJoysticks || axis < 0 || axis >= kJoystickAxisCount) return;
    if (!std::isfinite(value)) {
        Log::Warning("Input: pad ", pad, " axis ", axis, " reads ", value, "; ignored");
        return;
    }
    Feed(InputEvent::PadAxis(pad, axis, value));
}

void InputSystem::SetAcceleration(Vec3 g) {
    if (!Finite(g)) return;
    Feed(InputEvent::Acceleration(g));
}

void InputSystem::SetJoysticks(std::vector<std::string> names) { Feed(InputEvent::Joysticks(std::move(names))); }

void InputSystem::SetDevices(bool touchSupported, bool mousePresent) {
    Feed(InputEvent::Devices(touchSupported, mousePresent));
}

// Makes no checks of its own; InputState::Apply drops events with an index out of range or a
// position that is not finite.
void InputSystem::Queue(InputEvent event) { Feed(std::move(event)); }

void InputSystem::Feed(InputEvent event) {
    if (player) {
        // Logged once per replay, since StartReplay clears the flag.
        if (!warnedLiveDuringReplay) Log::Info("Input: live input is ignored while a replay runs");
        warnedLiveDuringReplay = true;
        return;
    }
    pending.push_back(std::move(event));
}

// ---------------------------------------------------------------- settings

void InputSystem::SetSettings(InputSettings s) {
    settings = std::move(s);
    Rebuild();
}

// Must run after each change of settings, as the tables hold indices into settings.axes. Key axes
// restart from 0, and names already warned about may be reported again.
void InputSystem::Rebuild() {
    axesByName.clear();
    buttonsByName.clear();
    warned.clear();
    // One slot per axis entry of whatever type, so that an entry's index serves both settings.axes
    // and axisValues.
    axisValues.assign(settings.axes.size(), 0.0f);
    for (int i = 0; i < static_cast<int>(settings.axes.size()); ++i)
        axesByName[settings.axes[i].name].entries.push_back(i);
    // Buttons that share a name are merged into one key list, which is why Button treats them as a
    // single button.
    for (const auto& b : settings.buttons) {
        auto& keys = buttonsByName[b.name].keys;
        keys.insert(keys.end(), b.keys.begin(), b.keys.end());
    }
}

// ---------------------------------------------------------------- recording and replay

bool InputSystem::StartRecording(const std::filesystem::path& file, std::optional<uint64_t> seed) {
    // The lasting state and the waiting events go first, so a replay starts from where we stand.
    std::vector<InputEvent> preamble = state.Snapshot();
    // Events in pending are left out, because the next BeginFrame writes them as part of its own
    // frame.
    preamble.insert(preamble.end(), carried.begin(), carried.end());
    // Replaces a recording that is already running, even when Create fails and returns null.
    recorder = InputRecorder::Create(file, seed, std::move(preamble));
    return recorder != nullptr;
}

void InputSystem::StopRecording() {
    if (recorder) Log::Info("Input recording stopped after ", recorder->FramesWritten(), " frames");
    recorder.reset();
}

bool InputSystem::StartReplay(const std::filesystem::path& file) {
    auto p = InputPlayer::Open(file);
    // A file that cannot be opened changes nothing: a replay already running goes on and pending
    // live input is kept.
    if (!p) return false;
    // Copied out of the player so that ReplayFailed() still answers after the replay has ended and
    // the player is gone.
    replayFailed = p->Failed();
    player = std::move(p);
    pending.clear(); // live input not yet applied has no place in the replay
    warnedLiveDuringReplay = false;
    warnedReplayDelta = false;
    return true;
}

void InputSystem::StopReplay() {
    if (!player) return;
    player.reset();
    // Only a flag is set here; the releases are made in the next BeginFrame, so the state never
    // changes in the middle of a frame.
    releaseAfterReplay = true;
}

std::optional<float> InputSystem::ReplayFrameDelta() const {
    return player ? player->NextDelta() : std::nullopt;
}

std::optional<uint64_t> InputSystem::ReplaySeed() const { return player ? player->Seed() : std::nullopt; }

// ---------------------------------------------------------------- the frame

void InputSystem::BeginFrame() {
    const float dt = Time::unscaledDeltaTime();
    // Comes first so that the releases requested by StopReplay are already part of this frame.
    if (player && player->Finished()) {
        Log::Info("Input replay ended after ", player->FramePlayed(), " frames", replayFailed ? " (cut short)" : "");
        StopReplay();
    }
    std::vector<InputEvent> fresh;
    // Releases go ahead of live input. If the replay held a key and the user presses it right
    // after StopReplay, it goes up this frame and the new down follows in the next.
    if (releaseAfterReplay) {
        fresh = state.ReleaseAll();
        releaseAfterReplay = false;
    }
    for (auto& e : pending) fresh.push_back(std::move(e));
    pending.clear();
    if (player) {
        // Asked before NextFrame, while it still refers to the frame about to run. The comparison
        // is exact because key axes ramp by dt, so even a small difference changes their values.
        auto recorded = player->NextDelta();
        if (recorded && *recorded != dt && !warnedReplayDelta) {
            Log::Warning("Input replay: frame ", player->FramePlayed(), " runs ", dt, " s where the recording ran ",
                         *recorded, " s; axes will drift");
            warnedReplayDelta = true;
        }
        player->NextFrame(fresh);
    }
    // Only fresh events are written. Carried ones were recorded in the frame they arrived, or in
    // the preamble, and would otherwise appear twice. A failed write ends the recording, and
    // IsRecording() turns false.
    if (recorder && !recorder->WriteFrame(dt, fresh)) recorder.reset();

    std::vector<InputEvent> events;
    // Carried events are older and go first; otherwise a waiting release could be overtaken by a
    // newer press of the same key.
    events.swap(carried);
    for (auto& e : fresh) events.push_back(std::move(e));
    state.BeginFrame(events);
    // BeginFrame has left in events just those that must wait.
    carried.swap(events);
    // Runs after the state is built so that a key pressed this frame already moves its axis.
    AdvanceAxes(dt);
}

void InputSystem::AdvanceAxes(float dt) {
    for (size_t i = 0; i < settings.axes.size(); ++i) {
        const AxisDef& a = settings.axes[i];
        // Mouse and joystick entries are computed when read, so their slots in axisValues stay 0.
        if (a.type != AxisType::Keys) continue;
        const float target = KeyDirection(a);
        float& v = axisValues[i];
        if (target != 0) {
            // With snap, a value of 0.5 and the opposite key held, the value drops to 0 and takes
            // its first step the other way in the same call. Without snap it would have to travel
            // back through 0.5 first.
            if (a.snap && v != 0 && (v > 0) != (target > 0)) v = 0; // reversing starts from the middle
            // With sensitivity 3 and dt 0.02 a step is 0.06, so going from 0 to full takes about
            // 17 frames.
            v = MoveTowards(v, target, a.sensitivity * dt);
        } else {
            // Reached also when both directions are held, since they cancel out in KeyDirection.
            v = MoveTowards(v, 0, a.gravity * dt);
        }
    }
}

// ---------------------------------------------------------------- reading

float InputSystem::KeyDirection(const AxisDef& a) const {
    // The main and the alternative key of one direction count once: holding both still gives 1,
    // not 2.
    auto held = [this](KeyCode k) { return k != KeyCode::None && state.Held(k); };
    return (held(a.positive) || held(a.altPositive) ? 1.0f : 0.0f) -
           (held(a.negative) || held(a.altNegative) ? 1.0f : 0.0f);
}

float InputSystem::EntryValue(int entry, bool raw) const {
    const AxisDef& a = settings.axes[static_cast<size_t>(entry)];
    float v = 0;
    switch (a.type) {
    case AxisType::Keys:
        // Raw skips the ramp and jumps straight to -1, 0 or 1.
        v = raw ? KeyDirection(a) : axisValues[static_cast<size_t>(entry)];
        if (std::fabs(v) < a.dead) v = 0;
        break;
    case AxisType::Mouse: {
        // No dt here, as the delta is already the whole frame's movement. At sensitivity 0.1, 20
        // pixels give 2, so mouse axes can exceed 1; raw makes no difference.
        Vec2 d = state.MouseDelta();
        v = (a.axis == 0 ? d.x : d.y) * a.sensitivity;
        if (std::fabs(v) < a.dead) v = 0;
        break;
    }
    case AxisType::Joystick: {
        // Settings count pads from 1, InputState from 0. The setting 0 turns into -1, which asks
        // for the strongest pad.
        float r = state.JoystickAxis(a.joystick - 1, a.axis);
        // Past the dead zone the rest is stretched so that the value starts from 0 at its edge
        // instead of jumping. With dead 0.19 and sensitivity 1, a reading of -0.595 becomes
        // -(0.405 / 0.81) = -0.5; raw returns -0.595.
        if (std::fabs(r) < a.dead) v = 0;
        else if (raw) v = r;
        else v = std::copysign((std::fabs(r) - a.dead) / (1 - a.dead), r) * a.sensitivity;
        break;
    }
    }
    return a.invert ? -v : v;
}

float InputSystem::Axis(std::string_view name, bool raw) {
    auto it = axesByName.find(name);
    if (it == axesByName.end()) {
        WarnUnknown("axis", name);
        return 0;
    }
    float best = 0;
    for (int e : it->second.entries) {
        float v = EntryValue(e, raw);
        // Compares magnitudes but keeps the sign: keys at -1 beat a stick at 0.5. On a tie the
        // earlier entry stays.
        if (std::fabs(v) > std::fabs(best)) best = v;
    }
    return best;
}

bool InputSystem::AnyHeld(const std::vector<KeyCode>& keys, bool previous) const {
    for (KeyCode k : keys)
        if (previous ? state.WasHeld(k) : state.Held(k)) return true;
    return false;
}

bool InputSystem::Button(std::string_view name, Edge edge) {
    auto it = buttonsByName.find(name);
    if (it == buttonsByName.end()) {
        WarnUnknown("button", name);
        return false;
    }
    // Edges belong to the button as a whole, not to its keys. With LeftControl held, pressing
    // Mouse0 on the same button gives no second Down, and Up comes only once both are released.
    const bool now = AnyHeld(it->second.keys, false);
    switch (edge) {
    case Edge::Held: return now;
    case Edge::Down: return now && !AnyHeld(it->second.keys, true);
    case Edge::Up: return !now && AnyHeld(it->second.keys, true);
    }
    return false;
}

void InputSystem::WarnUnknown(std::string_view kind, std::string_view name) {
    // The kind is part of the key, so an axis and a button with the same unknown name are each
    // reported once. This keeps a read repeated every frame from flooding the log.
    std::string key = Str(kind, ":", name);
    for (const auto& w : warned)
        if (w == key) return;
    warned.push_back(key);
    Log::Warning("Input ", kind, " \"", name, "\" is not set up in the input settings");
}

} // namespace platform
