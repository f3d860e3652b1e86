/*
 * Compares the screen's size with the last one handled and, when either side differs, switches the
 * two background children. Update is cheap on a steady screen, since Adjust does the lookups.
 */
#include "scenery/BackgroundOrientationHandler.h"

#include "platform/Fields.h"
#include "platform/Transform.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/render/Screen.h"

void BackgroundOrientationHandler::Reflect(platform::TypeBuilder<BackgroundOrientationHandler>&) {}

void BackgroundOrientationHandler::Update() {
    if (platform::Screen::width() != lastScreenWidth || platform::Screen::height() != lastScreenHeight) Adjust();
}

void BackgroundOrientationHandler::Adjust() {
    // Stored first, so that the next Update sees no difference and does not adjust again.
    lastScreenWidth = platform::Screen::width();
    lastScreenHeight = platform::Screen::height();
    const bool portrait = lastScreenWidth < lastScreenHeight;
    platform::Log::Info("BackgroundOrientationHandler ", gameObject().name, ": ", portrait ? "Portrait" : "Landscape", " for ",
                        lastScreenWidth, "x", lastScreenHeight);
    // A missing child is skipped, so an object may carry just one of the two.
    if (platform::Transform* p = transform().Find("Portrait")) p->gameObject().SetActive(portrait);
    if (platform::Transform* l = transform().Find("Landscape")) l->gameObject().SetActive(!portrait);
}
