/*
 * Defines the Reflect functions of the fixture's components; only FocusMenu registers messages, so
 * the focus calls can reach it by name.
 */
#include "ControllerFixture.h"

#include "platform/Fields.h"

namespace controller_test {

void TestShip::Reflect(platform::TypeBuilder<TestShip>&) {}
void TestEnemy::Reflect(platform::TypeBuilder<TestEnemy>&) {}
void EventLog::Reflect(platform::TypeBuilder<EventLog>&) {}
void FocusMenu::Reflect(platform::TypeBuilder<FocusMenu>& b) {
    b.Message<&FocusMenu::GetInFocus>("GetInFocus").Message<&FocusMenu::GetOutOfFocus>("GetOutOfFocus");
}

} // namespace controller_test
