/*
 * Registers two component types that expose no fields or messages.
 */
#include "platform/Fields.h"
#include "scenery/DisableSystemUI.h"
#include "scenery/Projectile.h"

void Projectile::Reflect(platform::TypeBuilder<Projectile>&) {}
void DisableSystemUI::Reflect(platform::TypeBuilder<DisableSystemUI>&) {}
