#include "demo/DemoCounter.h"

#include "platform/Fields.h"
#include "platform/Log.h"
#include "platform/Str.h"
#include "platform/Time.h"
#include "platform/render/TextMesh.h"

using namespace platform;

void DemoCounter::Reflect(TypeBuilder<DemoCounter>& b) {
    b.Field<&DemoCounter::prefix>().Message<&DemoCounter::AddScore>("AddScore");
}

void DemoCounter::Start() { Show(); }

void DemoCounter::AddScore(int points) {
    count += points;
    Show();
    // Headless, the log is the only way to see the demo at work.
    Log::Info("DemoCounter: ", prefix, count, " t=", Time::time());
}

void DemoCounter::Show() {
    if (auto* t = GetComponent<TextMesh>()) t->SetText(Str(prefix, count));
}
