#pragma once
// No window, no sound device: frames at a fixed frame time, as fast as the machine allows.
// Tests, CI, benchmarks and bots run on it.
#include "platform/Backend.h"

namespace platform {

class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float frameSeconds = 1.0f / 60.0f) : frame(frameSeconds) {}
    const char* Name() const override { return "headless"; }
    bool Init(Engine& engine) override;
    bool PumpEvents(Engine& engine) override;
    float FrameDelta() override { return frame; }
    void Present(Engine& engine) override;
    void Shutdown(Engine& engine) override;

private:
    float frame;
};

} // namespace platform
