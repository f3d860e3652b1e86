#pragma once
// Runs the GUI pass each frame: at EndFrame (after LateUpdate and the destroy queue, before the
// backend presents) it begins a pass of its Gui, calls OnGUI of every registered client in the
// order they registered, and ends the pass. A backend that must render right after the pass may
// switch runInEndFrame off and call RunPass itself. It is a service of the engine (Current() is the
// current engine's); the backend lends it the Gui it draws with (SetGui) and takes it back (SetGui(nullptr))
// before the Gui goes. Without a Gui a pass does nothing. Main thread only.
#include <cassert>
#include <vector>

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiClient.h"

namespace platform {

class GuiSystem : public EngineSystem {
public:
    explicit GuiSystem(Gui* gui = nullptr) : gui(gui) {}
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    static GuiSystem* Current(); // null when no engine or no GUI service
    void SetGui(Gui* g) { gui = g; }
    bool HasGui() const { return gui != nullptr; }
    Gui& GetGui() {
        assert(gui && "the GUI system has no Gui: the backend lends it one");
        return *gui;
    }

    // With an owner, the client is skipped while the owner is not active and enabled and forgotten
    // once it is destroyed (a component that forgot to unregister). Twice is harmless. A client
    // registered during a pass is called from the next one.
    void Register(GuiClient& client, const Component* owner = nullptr);
    void Unregister(GuiClient& client);
    size_t ClientCount() const { return clients.size(); }

    void RunPass();
    bool runInEndFrame = true;
    void EndFrame() override;

private:
    struct Entry {
        GuiClient* client = nullptr;
        bool owned = false;
        Ref<Component> owner;
    };
    Gui* gui = nullptr;
    std::vector<Entry> clients;
};

} // namespace platform
