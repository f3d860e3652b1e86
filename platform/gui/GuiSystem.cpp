/*
 * Keeps the list of GUI clients and runs them through one pass of the lent Gui. RunPass first
 * drops entries whose owner is gone, then walks a copy of the list and checks every entry against
 * the live list and its owner before calling it.
 */
#include "platform/gui/GuiSystem.h"

#include <algorithm>
#include <exception>

#include "platform/Log.h"

namespace platform {
GuiSystem* GuiSystem::Current() { return Engine::HasCurrent() ? Engine::Current().Find<GuiSystem>() : nullptr; }

// A repeated registration keeps the first entry, with its place in the order and its owner.
void GuiSystem::Register(GuiClient& client, const Component* owner) {
    for (const auto& e : clients)
        if (e.client == &client) return;
    // The flag tells a client that never had an owner from one whose owner has since been
    // destroyed; both have a null reference.
    clients.push_back({&client, owner != nullptr, Ref<Component>(owner)});
}

void GuiSystem::Unregister(GuiClient& client) {
    std::erase_if(clients, [&](const Entry& e) { return e.client == &client; });
}

void GuiSystem::EndFrame() {
    if (runInEndFrame) RunPass();
}

void GuiSystem::RunPass() {
    if (!gui) return;
    // A destroyed owner reads as null: its client pointer is no longer safe to call.
    std::erase_if(clients, [](const Entry& e) { return e.owned && !e.owner; });
    // OnGUI may register or unregister clients, which would invalidate iterators into the live
    // list.
    const std::vector<Entry> snapshot = clients;
    gui->BeginPass();
    for (const auto& e : snapshot) {
        auto still = std::find_if(clients.begin(), clients.end(), [&](const Entry& c) { return c.client == e.client; });
        if (still == clients.end()) continue; // unregistered by an earlier client of this pass
        if (e.owned) {
            Component* c = e.owner.Get();
            if (!c || c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
        }
        // Catching per client lets the remaining clients draw and makes sure EndPass is reached.
        try {
            e.client->OnGUI(*gui);
        } catch (const std::exception& ex) {
            Log::Error("GuiSystem: OnGUI threw: ", ex.what());
        } catch (...) {
            Log::Error("GuiSystem: OnGUI threw an unknown exception");
        }
    }
    gui->EndPass();
}

} // namespace platform
