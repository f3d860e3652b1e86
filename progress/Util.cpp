/*
 * Carries out the shared helpers: camera viewports, scaling into a box, component copies, child
 * searches, device checks, number texts and quitting. The viewport functions all start in
 * BeginFit, which picks the camera and compares the window's aspect with the design's, and then
 * write the camera's rectangle. Nearly everything is static and keeps nothing between calls; the
 * exception is the touch flag, which SetTouchDetected writes and a placed component's Update
 * clears.
 */
#include "progress/Util.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/Engine.h"
#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider3D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/services/ActivityBridge.h"
#include "platform/services/Application.h"
#include "platform/services/Device.h"
#include "progress/NumberFormat.h"

using namespace platform;

// One flag for the whole program, shared by all instances; it is false until
// SetTouchDetected(true) is called.
bool Util::isTouchDetected = false;

void Util::Reflect(TypeBuilder<Util>&) {}

// This can clear the flag but not set it, so touch handling elsewhere has to call SetTouchDetected
// again after keys were used.
void Util::Update() {
    bool arrow = Input::GetKeyDown(KeyCode::LeftArrow) || Input::GetKeyDown(KeyCode::UpArrow) ||
                 Input::GetKeyDown(KeyCode::RightArrow) || Input::GetKeyDown(KeyCode::DownArrow);
    // Only up and left on the axes, as the game has always read them.
    if (arrow || Input::GetAxis("Vertical") > 0 || Input::GetAxis("Horizontal") < 0) isTouchDetected = false;
}

namespace {

// The camera may be null when none was passed and there is no main camera, so callers test it
// before use.
struct Fit {
    Camera* camera;
    float windowAspect, scaleHeight;
};

// The ratio is 1 when window and design have the same shape, above 1 when the window is wider. A
// 1920x1080 window with a 4:3 design gives 1.778 / 1.333 = 1.333. Both design sizes must be
// non-zero.
Fit BeginFit(float width, float height, Camera* camera) {
    float windowAspect = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    if (!camera) camera = Camera::main();
    float scaleHeight = windowAspect / (width / height);
    Log::Info("windowaspect=", windowAspect, " scaleheight=", scaleHeight);
    return {camera, windowAspect, scaleHeight};
}

// Pixel counts in a rectangle otherwise measured in fractions: the camera clamps it where it is used.
void SetPixelRect(Camera& c) {
    Rect r = c.rect;
    float sw = static_cast<float>(Screen::width()), sh = static_cast<float>(Screen::height());
    r.width = sw;
    r.height = sh;
    r.x = 0;
    r.y = (1.0f - sh) * 0.5f;
    c.rect = r;
}

} // namespace

void Util::FitAspectRatio(float width, float height, Camera* camera) {
    Fit f = BeginFit(width, height, camera);
    if (!f.camera) return;
    // A window narrower than the design takes the pixel branch; an equal or wider one goes on
    // below.
    if (f.scaleHeight < 1.0f) {
        SetPixelRect(*f.camera);
        return;
    }
    Log::Info("windowaspect=", f.windowAspect, " scaleheight=", f.scaleHeight, " scalewidth=", f.windowAspect);
    Rect r = f.camera->rect;
    r.width = f.windowAspect;
    r.height = 1.0f;
    r.x = (1.0f - f.windowAspect) * 0.5f;
    r.y = 0;
    f.camera->rect = r;
}

void Util::FitAspectRatioH(float width, float height, Camera* camera) {
    Fit f = BeginFit(width, height, camera);
    if (!f.camera) return;
    // The test is the reverse of FitAspectRatio's: here the wider window takes the pixel branch. A
    // ratio of exactly 1 goes on below in both.
    if (f.scaleHeight > 1.0f) {
        SetPixelRect(*f.camera);
        return;
    }
    Log::Info("windowaspect=", f.windowAspect, " scaleheight=", f.scaleHeight, " scalewidth=", f.windowAspect);
    Rect r = f.camera->rect;
    r.width = f.windowAspect;
    r.x = (1.0f - f.windowAspect) * 0.5f;
    r.y = (1.0f - 1.0f / f.windowAspect) * 0.5f;
    f.camera->rect = r;
}

void Util::FitAspectRatioV(float width, float height, Camera* camera) { FitAspectRatioH(width, height, camera); }

void Util::FitIntoBoxCollider(GameObject* object, BoxCollider2D* box, float offsetPercentFraction) {
    if (!object) return;
    // Reset before measuring, so that a scale left by an earlier call does not enter the sizes and
    // repeated calls do not compound.
    object->transform().SetLocalScale({1, 1, 1});
    // Bounds are read whether or not the collider is enabled, so it is not switched on for them.
    float objectWidth = 0, objectHeight = 0;
    // A 2D collider wins over a 3D one; with neither, the sizes stay 0 and the check below ends
    // the call.
    if (auto* c2 = object->GetComponent<BoxCollider2D>()) {
        Vec2 size = c2->bounds().size();
        objectWidth = size.x;
        objectHeight = size.y;
    } else if (auto* c3 = object->GetComponent<Collider3D>()) {
        Vec3 size = c3->bounds().size();
        objectWidth = size.x;
        objectHeight = size.y;
    }
    // A null box leaves zeros here, which the check below rejects. Its comparisons are negated so
    // that NaN fails them too.
    float boxWidth = 0, boxHeight = 0;
    if (box) {
        Vec2 size = box->bounds().size();
        boxWidth = size.x * offsetPercentFraction;
        boxHeight = size.y * offsetPercentFraction;
    }
    // Nothing to measure would make the start infinite or the result negative.
    if (!(objectWidth > 0) || !(objectHeight > 0) || !(boxWidth > 0) || !(boxHeight > 0) ||
        !std::isfinite(objectWidth) || !std::isfinite(objectHeight) || !std::isfinite(boxWidth) ||
        !std::isfinite(boxHeight)) {
        Log::Warning("Util::FitIntoBoxCollider ", object->name, ": nothing to measure, scale left at 1");
        return;
    }
    // Double: steps of 0.001 must still move a large start.
    double s = static_cast<double>(boxWidth) / objectWidth + 0.01;
    // The start comes from the widths alone, slightly above their ratio, and is lowered until both
    // sides are strictly smaller than the box. An object of 2x4 in a box of 10x10 starts at 5.01;
    // the height then brings it down to about 2.5. The count bounds the loop.
    for (int i = 0; i < 10'000'000; ++i) {
        if (objectWidth * s < boxWidth && objectHeight * s < boxHeight) break;
        s -= 0.001;
    }
    float scale = static_cast<float>(s);
    object->transform().SetLocalScale({scale, scale, scale});
}

// Works from the runtime type, so the caller needs no knowledge of the concrete class. Fields
// without a copy function keep the values the new component was created with.
Component* Util::CopyComponent(const Component& original, GameObject& destination) const {
    const ComponentType& type = original.GetType();
    Component* copy = destination.AddComponent(type);
    if (!copy) return nullptr;
    for (const FieldInfo& f : type.fields)
        if (f.copy) f.copy(copy, &original);
    return copy;
}

GameObject* Util::FindInChildren(GameObject* object, std::string_view name) {
    // An inactive object ends the search of its whole branch, so active-flagged children below it
    // are not found either, and an inactive root gives null even if its own name matches.
    if (!object || !object->activeInHierarchy()) return nullptr;
    if (object->name == name) return object;
    const Transform& t = object->transform();
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child beats a direct second child.
    for (int i = 0; i < t.childCount(); ++i)
        if (GameObject* found = FindInChildren(&t.GetChild(i)->gameObject(), name)) return found;
    return nullptr;
}

// Switches off drawing while the objects themselves stay active.
void Util::DisableAllRenderers(GameObject* object) {
    if (!object) return;
    std::vector<Renderer*> renderers;
    object->GetComponentsInChildren<Renderer>(renderers);
    for (Renderer* r : renderers) r->SetEnabled(false);
}

void Util::ResetPhysic(GameObject* object) {
    if (object) object->transform().SetLocalRotation(Quat{});
}

// Judged by the screen's width in its current orientation: 1200 pixels at 240 dpi are 5 inches and
// count as a tablet, 1080 at 240 are 4.5 and do not.
bool Util::IsTablet() {
    float inches = static_cast<float>(Screen::width()) / Screen::dpi();
    return !(inches < 5.0f);
}

bool Util::isTV() { return Device::Model().find("AFTB") != std::string::npos; }

bool Util::isAmazonTV() { return isTV(); }

bool Util::IsKindle() {
    // An exception while reading or logging the model is swallowed and answered with false.
    try {
        const std::string& model = Device::Model();
        Log::Info("SystemInfo.deviceModel=", model);
        if (model.find("Amazon") != std::string::npos) {
            Log::Info("IsKindle=true");
            return true;
        }
    } catch (...) {
    }
    return false;
}

namespace {

// At least two digits, a leading "-" before them for a negative part.
std::string TwoDigits(long long v) {
    char buf[32];
    // The sign is written apart from the number because a width of 2 would count it as a digit: -6
    // becomes "-06", not "-6".
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02lld" : "%02lld", v < 0 ? -v : v);
    return buf;
}

} // namespace

std::string Util::GetTimeTextFromSeconds(float timeInSeconds) {
    // Whole seconds; a value no clock reaches stays inside what the text can show.
    double f = std::floor(static_cast<double>(timeInSeconds));
    if (std::isnan(f)) f = 0;
    constexpr double kLimit = static_cast<double>(std::numeric_limits<int>::max());
    // Clamped before the cast, since converting an infinite or too large double to an integer is
    // undefined. The largest result is "596523:14:07".
    long long s = static_cast<long long>(std::fmax(-kLimit, std::fmin(kLimit, f)));
    // 3725.9 becomes 3725 whole seconds: 1 hour, 2 minutes, 5 seconds, shown as "01:02:05".
    long long hours = s / 3600, minutes = (s % 3600) / 60, seconds = s % 60;
    std::string text = TwoDigits(minutes) + ":" + TwoDigits(seconds);
    if (s >= 3600) text = TwoDigits(hours) + ":" + text;
    return text;
}

// The limits are tested from the largest down, so their order matters. Integer division drops the
// rest: 19,999 gives "19K". Millions start at ten million; 9,999,999 is still 9999 thousands.
// Negative numbers reach the last line unshortened.
std::string Util::KiloFormat(int num) {
    if (num >= 100'000'000) return NumberFormat::Custom(num / 1'000'000, "#,0") + "M";
    if (num >= 10'000'000) return std::to_string(num / 1'000'000) + "M";
    if (num >= 100'000) return NumberFormat::Custom(num / 1'000, "#,0") + "K";
    if (num >= 10'000) return std::to_string(num / 1'000) + "K";
    return NumberFormat::Custom(num, "#,0");
}

// Unlike KiloFormat, this changes to millions at one million and puts a space before the suffix.
// Negative numbers are not shortened.
std::string Util::FormatNumber(int num, bool includeSuffix) {
    if (num < 10'000) return NumberFormat::Custom(num, "#,0");
    std::string text, suffix;
    if (num < 100'000) {
        text = NumberFormat::Custom(static_cast<double>(num) / 1000.0, "0.#");
        suffix = " K";
    } else if (num < 1'000'000) {
        // The inner call passes false so that the suffix is not added twice. The quotient is below
        // 10,000 here and for millions (an int reaches 2147 of them), so the recursion is one
        // level deep.
        text = FormatNumber(num / 1'000, false);
        suffix = " K";
    } else {
        // Millions in whole numbers, as KiloFormat shows them.
        text = FormatNumber(num / 1'000'000, false);
        suffix = " M";
    }
    return includeSuffix ? text + suffix : text;
}

void Util::CustomApplicationQuit() {
    // Saved first, because the system may end a background process without returning to this code.
    Preferences::Save();
    try {
        ActivityBridge::MoveTaskToBack(true);
    } catch (...) {
        Log::Info("Util::CustomApplicationQuit: no activity to move to the background, quitting");
        Application::Quit();
    }
}
