/*
 * Adds input, physics, tweens and audio to an engine in that order, moving the input settings in,
 * and returns the input system.
 */
#include "platform/setup/EngineServices.h"

#include "platform/audio/AudioSystem.h"
#include "platform/physics/PhysicsSystem.h"
#include "platform/tween/TweenSystem.h"

namespace platform {

InputSystem& AddEngineServices(Engine& engine, EngineServiceOptions options) {
    InputSystem& input = engine.Add<InputSystem>(std::move(options.input));
    engine.Add<PhysicsSystem>();
    engine.Add<TweenSystem>();
    engine.Add<AudioSystem>();
    return input;
}

} // namespace platform
