#pragma once
// The message a dialog sends when one of its buttons is clicked: functionName to the first object tagged
// targetTag, with functionParameter. Stored in the scene with the dialog.
#include <string>

#include "platform/Fields.h"

struct DialogClosedTouchFunction {
    std::string functionName = "DialogClosed";
    std::string targetTag;
    float functionParameter = 0;

    static void Reflect(platform::RecordBuilder<DialogClosedTouchFunction>& b) {
        b.Field<&DialogClosedTouchFunction::functionName>();
        b.Field<&DialogClosedTouchFunction::targetTag>();
        b.Field<&DialogClosedTouchFunction::functionParameter>();
    }
};
