/*
 * Exposes four handlers as messages that can be sent by name, plus label and logUpdates as fields;
 * the updates counter is not registered.
 */
#include "Recorder.h"

#include "platform/Fields.h"

namespace testing_support {

void Recorder::Reflect(platform::TypeBuilder<Recorder>& b) {
    b.Message<&Recorder::Ping>("Ping")
        .Message<&Recorder::TakeInt>("TakeInt")
        .Message<&Recorder::TakeFloat>("TakeFloat")
        .Message<&Recorder::TakeString>("TakeString")
        .Field<&Recorder::label>()
        .Field<&Recorder::logUpdates>();
}

} // namespace testing_support
