#include "widgets/PassThroughPlane.h"

#include "platform/Fields.h"

void PassThroughPlane::Reflect(platform::TypeBuilder<PassThroughPlane>&) {}
