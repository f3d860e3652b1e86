#pragma once
// Small operations the screens and widgets share: fitting a camera's viewport to a design aspect,
// the kind of device, number and time texts, child searches, the touch-or-keys flag and the quit of
// every quit button. A Util placed in a scene clears the touch flag as soon as arrows or a stick are
// used. Main thread only.
#include <string>
#include <string_view>

#include "platform/Component.h"

namespace platform {
class BoxCollider2D;
class Camera;
class GameObject;
} // namespace platform

class Util : public platform::Component {
    NR_COMPONENT(Util, platform::Component)
public:
    // True while the player uses touch or the mouse; false once arrow keys or a stick are used.
    static bool isTouchDetected;

    void Update() override;

    // The viewport for a design aspect of width:height on the current screen; null means the main
    // camera. The values are handed over as they come (pixel counts in one branch): the camera clamps
    // its rectangle to the screen where it uses it.
    static void FitAspectRatio(float width, float height, platform::Camera* camera = nullptr);
    static void FitAspectRatioH(float width, float height, platform::Camera* camera = nullptr);
    static void FitAspectRatioV(float width, float height, platform::Camera* camera = nullptr);

    // Scales the object uniformly until it fits inside that fraction of the box. An object or box
    // with nothing to measure keeps the scale 1.
    static void FitIntoBoxCollider(platform::GameObject* object, platform::BoxCollider2D* box, float offsetPercentFraction);

    // Adds a component of the same type to the destination and copies the designer fields into it.
    platform::Component* CopyComponent(const platform::Component& original, platform::GameObject& destination) const;

    // The object itself or an active descendant of that name, depth first; null when none.
    static platform::GameObject* FindInChildren(platform::GameObject* object, std::string_view name);
    static void DisableAllRenderers(platform::GameObject* object);
    // There are no 3D bodies here: only the rotation goes back to the identity.
    static void ResetPhysic(platform::GameObject* object);

    static bool IsTablet();
    static bool isTV();
    static bool isAmazonTV();
    static bool IsKindle();
    static bool IsIOS() { return false; }

    static void SetTouchDetected(bool hasTouchBeenDetected) { isTouchDetected = hasTouchBeenDetected; }
    static bool IsTouchDetected() { return isTouchDetected; }

    // "mm:ss", "hh:mm:ss" from one hour on.
    static std::string GetTimeTextFromSeconds(float timeInSeconds);
    static std::string KiloFormat(int num);
    static std::string FormatNumber(int num, bool includeSuffix);

    // Saves the preferences and sends the game to the background; ends it where that is impossible.
    static void CustomApplicationQuit();
};
