/*
 * Turns the object a little each frame, in proportion to the frame's time: 0.02 s gives 0.2
 * degrees.
 */
#include "scenery/BackdropSpinScript.h"

#include "platform/Fields.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void BackdropSpinScript::Reflect(platform::TypeBuilder<BackdropSpinScript>&) {}

void BackdropSpinScript::Update() { transform().Rotate({0, -kDegreesPerSecond * platform::Time::deltaTime(), 0}); }
