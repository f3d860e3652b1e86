#pragma once
// Half width and half height of an object's box collider in world units (its size times the object's
// scale); zero without one. The title layouts place their elements by these.
#include "platform/Math.h"

namespace platform {
class GameObject;
}

platform::Vec2 BoxHalfExtents(const platform::GameObject* obj);
