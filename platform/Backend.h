#pragma once
// What runs the engine's frames for real: a window, a sound device and input (SDL), or nothing at
// all at a fixed frame time (headless). The application owns one for the whole run.
#include <string>

namespace platform {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    virtual const char* Name() const = 0;
    // False when it cannot start (no display, say); the reason is logged.
    virtual bool Init(Engine& engine) = 0;
    // Feeds this frame's input and application events; false once the window was closed.
    virtual bool PumpEvents(Engine& engine) = 0;
    // Real seconds for the next frame (a fixed value when headless).
    virtual float FrameDelta() = 0;
    // After the frame: draw and present, pace to the target frame rate.
    virtual void Present(Engine& engine) = 0;
    virtual void Shutdown(Engine& engine) = 0;
};

} // namespace platform
