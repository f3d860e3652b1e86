/*
 * Makes the wish list and the wave references known as component fields.
 */
#include "scenery/DemoBehaviour.h"

#include "platform/Fields.h"

void DemoBehaviour::Reflect(platform::TypeBuilder<DemoBehaviour>& b) {
    b.Field<&DemoBehaviour::wishlist>().Field<&DemoBehaviour::points>();
}
