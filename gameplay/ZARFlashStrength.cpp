/*
 * Works once at start: strength 0 or below disables the renderer, 1 or above leaves the material
 * untouched, and between them alpha is multiplied, so 0.8 at strength 0.5 becomes 0.4.
 */
#include "gameplay/ZARFlashStrength.h"

#include "gameplay/MotionComfort.h"
#include "platform/Fields.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"

using namespace platform;

namespace ZAR {

void ZARFlashStrength::Reflect(TypeBuilder<ZARFlashStrength>&) {}

void ZARFlashStrength::Start() {
    Renderer* r = GetComponent<Renderer>();
    if (!r) return;
    const float k = MotionComfort::Flash();
    if (k <= 0) {
        r->SetEnabled(false);
        return;
    }
    if (k >= 1) return;
    Material* m = r->material();
    Color c = m->color();
    c.a *= k;
    m->SetColor(c);
}

} // namespace ZAR
