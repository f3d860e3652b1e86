/*
 * Asks the engine from Awake to destroy the object that carries this component.
 */
#include "scenery/DestroyOnStart.h"

#include "platform/Engine.h"
#include "platform/Fields.h"

void DestroyOnStart::Reflect(platform::TypeBuilder<DestroyOnStart>&) {}

void DestroyOnStart::Awake() { platform::Engine::Current().Destroy(&gameObject()); }
