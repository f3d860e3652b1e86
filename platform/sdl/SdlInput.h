#pragma once
// Turns SDL's input events into the game's input events (InputEvent.h): keys, mouse, fingers as touches
// with phases, game controllers (hot-plugged into pad slots 0..7) and the accelerometer. Positions
// become pixels of the render output with the origin at the bottom-left. The d-pad also drives pad axes
// 6 (x) and 7 (y, up positive). Lives between Open and Close, main thread only.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"

union SDL_Event;
struct _SDL_GameController;
struct _SDL_Sensor;

namespace platform {

class SdlInput {
public:
    SdlInput() = default;
    ~SdlInput() { Close(); }
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Starts controllers and sensors; reads <assetRoot>/gamecontrollerdb.txt when present (SDL reads the
    // SDL_GAMECONTROLLERCONFIG variable itself). Appends the device events of the start.
    void Open(const std::filesystem::path& assetRoot, std::vector<InputEvent>& out);
    void Close();

    // Window size in points and render output in pixels: pointer positions scale from one to the other.
    void SetScreen(int windowWidth, int windowHeight, int outputWidth, int outputHeight);

    // Appends what the event means to the game; false when it is not an input event.
    bool Handle(const SDL_Event& e, std::vector<InputEvent>& out);
    // Fingers still down end as Canceled (the window lost the focus, say).
    void CancelTouches(std::vector<InputEvent>& out);

    int ConnectedPads() const;
    int ActiveFingers() const { return static_cast<int>(fingers.size()); }

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        int32_t instance = -1;
        std::string name;
        bool dpad[4] = {}; // up, down, left, right
    };

    Vec2 PointerPixels(float windowX, float windowY) const;
    void AddPad(int deviceIndex, std::vector<InputEvent>& out);
    void RemovePad(int32_t instance, std::vector<InputEvent>& out);
    int SlotOf(int32_t instance) const;
    InputEvent JoystickNames() const;

    struct Finger {
        int64_t id = 0;
        Vec2 position;
    };

    Pad pads[kMaxJoysticks];
    std::vector<Finger> fingers;
    _SDL_Sensor* accel = nullptr;
    int32_t accelInstance = -1;
    bool subsystems = false;
    float windowW = 1, windowH = 1, outputW = 1, outputH = 1;
};

} // namespace platform
