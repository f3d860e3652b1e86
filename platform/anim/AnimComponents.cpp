/*
 * Puts Animation and Animator in the component registry, with one Register call for each type.
 */
#include "platform/anim/AnimComponents.h"

#include "platform/ComponentRegistry.h"
#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"

namespace platform {

void RegisterAnimComponents() {
    ComponentRegistry::Register<Animation>();
    ComponentRegistry::Register<Animator>();
}

} // namespace platform
