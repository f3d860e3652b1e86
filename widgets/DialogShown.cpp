#include "widgets/DialogShown.h"

// No dialog framework yet below the planes: nothing is ever shown over them.
bool DialogShown() { return false; }
