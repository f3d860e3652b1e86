#include "scenery/RotationScript.h"

#include "platform/Fields.h"
#include "platform/Transform.h"

void RotationScript::Reflect(platform::TypeBuilder<RotationScript>& b) {
    b.Field<&RotationScript::rotate>().Field<&RotationScript::speed>();
}

// Its own transform is reached through the component each frame; no pointer to it is kept.
void RotationScript::Update() {
    if (rotate) transform().Rotate(speed);
}
