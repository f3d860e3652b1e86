/*
 * Translates SDL events into InputEvents, which Handle appends to the caller's list. Open starts
 * the controller and sensor subsystems, and Close releases the devices before it quits them. Pads
 * live in fixed slots found by SDL instance id, and fingers are remembered from down to up so that
 * strays can be dropped and held ones cancelled. SetScreen must be kept up to date, since pointer
 * and touch positions are scaled with its sizes.
 */
#include "platform/sdl/SdlInput.h"

#include <SDL.h>

#include <algorithm>

#include "platform/Log.h"
#include "platform/sdl/SdlKeys.h"

namespace platform {

namespace {

// PadAxisFromSdl uses axes 0 to 5 for sticks and triggers, so the d-pad takes the next two and
// never overwrites them.
constexpr int kDpadAxisX = 6;
constexpr int kDpadAxisY = 7;

// Other buttons give None; Handle then sends their position but no press.
KeyCode MouseKey(uint8_t sdlButton) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: return KeyCode::Mouse0;
    case SDL_BUTTON_RIGHT: return KeyCode::Mouse1;
    case SDL_BUTTON_MIDDLE: return KeyCode::Mouse2;
    default: return KeyCode::None;
    }
}

} // namespace

void SdlInput::Open(const std::filesystem::path& assetRoot, std::vector<InputEvent>& out) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0) {
        Log::Warning("SDL input: no game controllers or sensors: ", SDL_GetError());
    } else {
        subsystems = true;
        std::error_code ec;
        std::filesystem::path db = assetRoot / "gamecontrollerdb.txt";
        if (std::filesystem::is_regular_file(db, ec)) {
            int added = SDL_GameControllerAddMappingsFromFile(db.string().c_str());
            if (added < 0) Log::Warning("SDL input: cannot read ", db.string(), ": ", SDL_GetError());
            else Log::Info("SDL input: ", added, " controller mappings from ", db.string());
        }
        // Takes the first accelerometer that opens; one that fails leaves accel null and the
        // search goes on.
        for (int i = 0; i < SDL_NumSensors(); ++i) {
            if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
            accel = SDL_SensorOpen(i);
            if (accel) {
                accelInstance = SDL_SensorGetInstanceID(accel);
                Log::Info("SDL input: accelerometer ", SDL_SensorGetName(accel) ? SDL_SensorGetName(accel) : "");
                break;
            }
        }
    }
    // Controllers already plugged in arrive as added events on the first pump.
    out.push_back(InputEvent::Devices(SDL_GetNumTouchDevices() > 0, true));
}

// Handles are cleared after their release, so a repeated call finds nothing to do. No events are
// sent: fingers still down are simply forgotten, unlike in CancelTouches.
void SdlInput::Close() {
    for (Pad& p : pads) {
        if (p.controller) SDL_GameControllerClose(p.controller);
        p = Pad{};
    }
    if (accel) SDL_SensorClose(accel);
    accel = nullptr;
    accelInstance = -1;
    fingers.clear();
    // Quits only what Open started, and after the pads and the sensor are closed, as they belong
    // to these subsystems.
    if (subsystems) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
    subsystems = false;
}

// Sizes are kept at 1 or more, so PointerPixels never divides by zero.
void SdlInput::SetScreen(int ww, int wh, int ow, int oh) {
    windowW = static_cast<float>(std::max(ww, 1));
    windowH = static_cast<float>(std::max(wh, 1));
    outputW = static_cast<float>(std::max(ow, 1));
    outputH = static_cast<float>(std::max(oh, 1));
}

// Scales first, then flips y. With an 800x600 window and a 1600x1200 output, (100, 50) scales to
// (200, 100) and becomes (200, 1100).
Vec2 SdlInput::PointerPixels(float x, float y) const {
    float px = x * outputW / windowW, py = y * outputH / windowH;
    return {px, outputH - py};
}

int SdlInput::SlotOf(int32_t instance) const {
    // The controller test matters: empty slots hold instance -1, and an id of -1 must not match
    // them.
    for (int i = 0; i < kMaxJoysticks; ++i)
        if (pads[i].controller && pads[i].instance == instance) return i;
    return -1;
}

// The index in the list is the slot, so gaps stay as empty names and only the empty tail is cut.
// Pads in slots 0 and 2 give three names, the middle one empty; with no pads, last stays -1 and
// the list is empty.
InputEvent SdlInput::JoystickNames() const {
    std::vector<std::string> names(kMaxJoysticks);
    int last = -1;
    for (int i = 0; i < kMaxJoysticks; ++i)
        if (pads[i].controller) {
            names[i] = pads[i].name;
            last = i;
        }
    names.resize(static_cast<size_t>(last + 1));
    return InputEvent::Joysticks(std::move(names));
}

int SdlInput::ConnectedPads() const {
    return static_cast<int>(std::count_if(std::begin(pads), std::end(pads), [](const Pad& p) { return p.controller; }));
}

void SdlInput::AddPad(int deviceIndex, std::vector<InputEvent>& out) {
    if (SlotOf(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) return; // already open
    // Takes the lowest free slot; pads already open keep their numbers.
    auto free = std::find_if(std::begin(pads), std::end(pads), [](const Pad& p) { return !p.controller; });
    if (free == std::end(pads)) {
        Log::Warning("SDL input: more than ", kMaxJoysticks, " controllers; ignoring one");
        return;
    }
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warning("SDL input: cannot open controller ", deviceIndex, ": ", SDL_GetError());
        return;
    }
    free->controller = c;
    // A device index holds only until the device list changes. Later events name the pad by its
    // instance id, so that is what is kept.
    free->instance = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    const char* name = SDL_GameControllerName(c);
    free->name = name ? name : "Controller";
    Log::Info("SDL input: controller \"", free->name, "\" in slot ", free - std::begin(pads));
    out.push_back(JoystickNames());
}

void SdlInput::RemovePad(int32_t instance, std::vector<InputEvent>& out) {
    int slot = SlotOf(instance);
    // A pad that was never given a slot, such as one beyond the limit, leaves without an event.
    if (slot < 0) return;
    Log::Info("SDL input: controller \"", pads[slot].name, "\" left slot ", slot);
    SDL_GameControllerClose(pads[slot].controller);
    pads[slot] = Pad{};
    // The input state lets go of a pad that leaves the list.
    out.push_back(JoystickNames());
}

// True means the event was of an input kind, even when nothing was appended, as for an unmapped
// key.
bool SdlInput::Handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // Key repeats are dropped, so a held key reaches the game as a single press.
        if (e.key.repeat) return true;
        KeyCode k = KeyFromSdl(e.key.keysym.sym);
        if (k != KeyCode::None) out.push_back(InputEvent::Key(k, e.type == SDL_KEYDOWN));
        return true;
    }
    case SDL_MOUSEMOTION:
        out.push_back(InputEvent::MouseMove(PointerPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // The position goes out before the button, so the press is read at the place of the click.
        out.push_back(InputEvent::MouseMove(PointerPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y))));
        KeyCode k = MouseKey(e.button.button);
        if (k != KeyCode::None) out.push_back(InputEvent::Key(k, e.type == SDL_MOUSEBUTTONDOWN));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions are fractions of the window, top-left origin.
        Vec2 p{e.tfinger.x * outputW, (1 - e.tfinger.y) * outputH};
        int64_t id = e.tfinger.fingerId;
        auto it = std::find_if(fingers.begin(), fingers.end(), [id](const Finger& f) { return f.id == id; });
        TouchPhase phase = TouchPhase::Moved;
        if (e.type == SDL_FINGERDOWN) {
            phase = TouchPhase::Began;
            // A second down with a known id updates that finger instead of adding it twice.
            if (it == fingers.end()) fingers.push_back({id, p});
            else it->position = p;
        } else if (it == fingers.end()) {
            return true; // a finger we never saw begin (it was down before the window had the focus)
        } else if (e.type == SDL_FINGERUP) {
            phase = TouchPhase::Ended;
            // The id and position sent below are local copies, so the entry can go first.
            fingers.erase(it);
        } else {
            it->position = p;
        }
        out.push_back(InputEvent::TouchAt(id, p, phase));
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // For an added controller SDL passes a device index here; for a removed one, its instance
        // id.
        AddPad(e.cdevice.which, out);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemovePad(e.cdevice.which, out);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        int slot = SlotOf(e.cbutton.which);
        int b = PadButtonFromSdl(e.cbutton.button);
        if (slot < 0 || b < 0) return true;
        bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        out.push_back(InputEvent::PadButton(slot, b, down));
        // Counts on SDL numbering the d-pad buttons in a row as up, down, left, right, the order
        // of Pad::dpad. Left gives 2, for example.
        int d = e.cbutton.button - SDL_CONTROLLER_BUTTON_DPAD_UP;
        if (d >= 0 && d < 4) {
            // The axis is worked out from both opposite buttons. With up held it is 1, pressing
            // down as well makes it 1 - 1 = 0, and letting go of down brings back 1.
            bool* dp = pads[slot].dpad;
            dp[d] = down;
            if (d < 2) out.push_back(InputEvent::PadAxis(slot, kDpadAxisY, (dp[0] ? 1.0f : 0.0f) - (dp[1] ? 1.0f : 0.0f)));
            else out.push_back(InputEvent::PadAxis(slot, kDpadAxisX, (dp[3] ? 1.0f : 0.0f) - (dp[2] ? 1.0f : 0.0f)));
        }
        return true;
    }
    case SDL_CONTROLLERAXISMOTION: {
        int slot = SlotOf(e.caxis.which);
        PadAxisValue a = PadAxisFromSdl(e.caxis.axis, e.caxis.value);
        if (slot >= 0 && a.axis >= 0) out.push_back(InputEvent::PadAxis(slot, a.axis, a.value));
        return true;
    }
    case SDL_SENSORUPDATE:
        if (accel && e.sensor.which == accelInstance) {
            // SDL reads the push of the table (+z face up); the game reads gravity ((0, 0, -1) face up).
            const float g = SDL_STANDARD_GRAVITY;
            // Division by standard gravity turns m/s² into g: a device lying face up reads about
            // +9.8 on z and gives about -1.
            out.push_back(InputEvent::Acceleration({-e.sensor.data[0] / g, -e.sensor.data[1] / g, -e.sensor.data[2] / g}));
        }
        return true;
    default: return false;
    }
}

// Each finger ends at its last known position. With the list empty, later moves or releases of
// these fingers are ignored by Handle until they go down again.
void SdlInput::CancelTouches(std::vector<InputEvent>& out) {
    for (const Finger& f : fingers) out.push_back(InputEvent::TouchAt(f.id, f.position, TouchPhase::Canceled));
    fingers.clear();
}

} // namespace platform
