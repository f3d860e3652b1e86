#pragma once
// Anything that draws GUI controls each frame: GuiSystem calls OnGUI once per pass while the client
// is registered. A component implements it too and registers in OnEnable, unregisters in OnDisable.
namespace platform {

class Gui;

class GuiClient {
public:
    virtual ~GuiClient() = default;
    virtual void OnGUI(Gui& gui) = 0;
};

} // namespace platform
