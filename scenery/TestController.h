#pragma once
// The handler of a test button: any click opens the consent dialog, made from its template by name so
// nothing here depends on the dialog's code.
#include "platform/Component.h"

class TestController : public platform::Component {
    NR_COMPONENT(TestController, platform::Component)
public:
    static constexpr const char* kDialogTemplate = "GDPRDialogController";

    void OnClick(int index);
};
