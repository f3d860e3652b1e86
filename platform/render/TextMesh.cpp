/*
 * Registers no fields of its own, since TextMesh declares none.
 */
#include "platform/render/TextMesh.h"

#include "platform/Fields.h"

namespace platform {

void TextMesh::Reflect(TypeBuilder<TextMesh>&) {}

} // namespace platform
