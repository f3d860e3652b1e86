/*
 * Reads the local angles, adds turnSpeed to z and writes them back, leaving x and y as read.
 */
#include "scenery/RotatingGemScript.h"

#include "platform/Fields.h"
#include "platform/Transform.h"

void RotatingGemScript::Reflect(platform::TypeBuilder<RotatingGemScript>& b) { b.Field<&RotatingGemScript::turnSpeed>(); }

void RotatingGemScript::Update() {
    platform::Vec3 e = transform().localEulerAngles();
    e.z += turnSpeed;
    transform().SetLocalEulerAngles(e);
}
