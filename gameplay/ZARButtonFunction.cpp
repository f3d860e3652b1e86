/*
 * Turns a polled input button, a pointer press or a direct message into one message to a chosen
 * object, all three through ExecuteFunction.
 */
#include "gameplay/ZARButtonFunction.h"

#include "gameplay/ButtonSound.h"
#include "platform/Fields.h"
#include "platform/input/Input.h"

using namespace platform;

namespace ZAR {

void ZARButtonFunction::Reflect(TypeBuilder<ZARButtonFunction>& b) {
    b.Field<&ZARButtonFunction::buttonName>()
        .Field<&ZARButtonFunction::functionTarget>()
        .Field<&ZARButtonFunction::functionName>()
        .Field<&ZARButtonFunction::functionParameter>()
        .Field<&ZARButtonFunction::soundClick>()
        .Field<&ZARButtonFunction::soundSource>();
    b.Message<&ZARButtonFunction::OnMouseDown>("OnMouseDown")
        .Message<&ZARButtonFunction::ExecuteFunction>("ExecuteFunction");
}

void ZARButtonFunction::Update() {
    // An empty buttonName switches off polling only; the message routes still work.
    if (!buttonName.empty() && Input::GetButtonDown(buttonName)) ExecuteFunction();
}

void ZARButtonFunction::OnMouseDown() { ExecuteFunction(); }

void ZARButtonFunction::ExecuteFunction() {
    // The click comes ahead of the checks, so a button with no function name or no living target
    // still asks for its sound.
    ButtonSound::Click(soundSource, soundClick);
    if (functionName.empty()) return;
    if (GameObject* target = functionTarget.Get()) target->SendMessage(functionName, functionParameter);
}

} // namespace ZAR
