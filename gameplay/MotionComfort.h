#pragma once
// How much camera shake and how bright the screen flashes may be, for players sensitive to motion:
// preferences "ShakeStrength" and "FlashStrength", 0 (off) to 1 (as designed), 1 when unset.
// Values outside [0, 1] are clamped.
namespace ZAR {

class MotionComfort {
public:
    static constexpr const char* SHAKE_KEY = "ShakeStrength";
    static constexpr const char* FLASH_KEY = "FlashStrength";
    static float Shake();
    static float Flash();
    static void SetShake(float strength);
    static void SetFlash(float strength);
};

} // namespace ZAR
