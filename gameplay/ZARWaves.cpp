/*
 * Registers the wave list as a designer field and looks up single waves with a bounds check.
 */
#include "gameplay/ZARWaves.h"

#include "platform/Fields.h"

namespace ZAR {

void ZARWaves::Reflect(platform::TypeBuilder<ZARWaves>& b) { b.Field<&ZARWaves::waves>(); }

Types::WaveGameObject* ZARWaves::At(int index) const {
    if (index < 0 || index >= Count()) return nullptr;
    return waves[static_cast<size_t>(index)].Get();
}

} // namespace ZAR
