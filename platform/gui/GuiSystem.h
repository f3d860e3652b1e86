#pragma once
// Runs the GUI pass each frame: at EndFrame (after LateUpdate and the destroy queue, before the
// backend presents) it begins a pass of its Gui, calls OnGUI of every registered client in the
// order they registered, and ends the pass. A backend that must render right after the pass may
// switch runInEndFrame off and call RunPass itself. One system at a time is Current(); it joins the
// current engine when made and leaves it when destroyed; the Gui must outlive it. Main thread only.
#include <vector>

#include "platform/Engine.h"
#include "platform/Handle.h"
#include "platform/gui/Gui.h"
#include "platform/gui/GuiClient.h"

namespace platform {

class GuiSystem : public EngineSystem {
public:
    explicit GuiSystem(Gui& gui);
    ~GuiSystem() override;
    GuiSystem(const GuiSystem&) = delete;
    GuiSystem& operator=(const GuiSystem&) = delete;

    static GuiSystem* Current();
    Gui& GetGui() { return gui; }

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
    Gui& gui;
    std::vector<Entry> clients;
    GuiSystem* previous = nullptr;
};

} // namespace platform
