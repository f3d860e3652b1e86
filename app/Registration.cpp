#include "app/Registration.h"

#include "demo/DemoComponents.h"
#include "progress/ProgressComponents.h"

void RegisterAllComponents() {
    RegisterProgressComponents();
    RegisterDemoComponents();
}
