#pragma once
// A component whose one number belongs to the shooter's saved run: the colour animator's colour on the
// object "Background", the item spawner's next item on the game controller's own object. The
// controller stores it under the level's key for RunKeyWord() and hands it back on load; a component
// takes part by deriving from this, so what a run keeps is written where the component is.
#include <cstdint>

namespace ZAR {

class SavedRunPart {
public:
    virtual ~SavedRunPart() = default;
    // The word after the scene name in its key ("backgroundColor", "itemIndex").
    virtual const char* RunKeyWord() const = 0;
    virtual int32_t RunValue() const = 0;
    // The stored number, or RunValue() when none was stored; the part applies it at once.
    virtual void RestoreRun(int32_t value) = 0;
};

} // namespace ZAR
