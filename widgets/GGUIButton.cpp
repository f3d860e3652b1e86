/*
 * Keeps itself registered with the GUI system while enabled. OnGUI draws the button and learns of
 * a press from the same call, then raises the callbacks.
 */
#include "widgets/GGUIButton.h"

#include "platform/Fields.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/gui/GuiSystem.h"

using namespace platform;

void GGUIButton::Reflect(TypeBuilder<GGUIButton>& b) {
    b.Field<&GGUIButton::buttonText>().Field<&GGUIButton::position>();
}

void GGUIButton::OnEnable() {
    if (GuiSystem* g = GuiSystem::Current()) g->Register(*this, this);
}

void GGUIButton::OnDisable() {
    // With no current GUI system there is nothing to leave, so the call is skipped.
    if (GuiSystem* g = GuiSystem::Current()) g->Unregister(*this);
}

void GGUIButton::OnGUI(Gui& gui) {
    gui.SetNextControlName("GGUIButton");
    const GuiRect rect{position.x, position.y, position.width, position.height};
    // A texture takes precedence, and buttonText is then not drawn.
    const bool pressed = texture ? gui.Button(rect, texture) : gui.Button(rect, buttonText);
    if (!pressed) return;
    Log::Info("GGUIButton ", gameObject().name, " onMouseDown");
    if (OnMouseDownDelegate.Empty()) return;
    Log::Info("calling OnMouseDownDelegate");
    OnMouseDownDelegate.Raise();
}
