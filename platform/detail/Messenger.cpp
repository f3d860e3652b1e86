/*
 * Delivers a named message by looking the name up in each component's type and invoking the entry
 * found. SendTo walks the live tree as it delivers, whereas SendToAll first collects handles and
 * then resolves each one just before delivery, since an earlier receiver may have destroyed or
 * disabled a later target. Both report a missing receiver only when the options require one.
 */
#include "platform/detail/Messenger.h"

#include "platform/ComponentType.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MessageArg.h"

namespace platform::detail {
namespace {
bool Deliver(GameObject& o, std::string_view name, const MessageArg& arg) {
    bool found = false;
    // An index with the size read afresh each round tolerates a receiver that adds components
    // during the loop.
    for (size_t i = 0; i < o.Components().size(); ++i) {
        Component* c = o.Components()[i].get();
        if (c->IsDestroyed()) continue;
        const ComponentType& type = c->GetType();
        const MessageEntry* e = type.FindMessage(name);
        if (!e) continue;
        // Set before the invocation, so an argument that does not fit logs its own error and not
        // also "no receiver".
        found = true;
        if (!e->invoke(c, arg)) {
            Log::Error("SendMessage ", name, ": the argument (", ArgKindName(arg.kind), ") does not fit ", type.name, ".",
                       name, "(", e->paramType ? e->paramType : "", ")");
        }
        if (!o.activeInHierarchy()) break; // a receiver switched the object off
    }
    return found;
}

bool DeliverTree(GameObject& o, std::string_view name, const MessageArg& arg) {
    // Tested again for every child, because a receiver earlier in the walk may have switched it
    // off.
    if (!o.activeInHierarchy() || o.IsDestroyed()) return false;
    bool found = Deliver(o, name, arg);
    Transform& tf = o.transform();
    for (int i = 0; i < tf.childCount(); ++i) found |= DeliverTree(tf.GetChild(i)->gameObject(), name, arg);
    return found;
}
} // namespace

void Messenger::SendTo(GameObject& obj, std::string_view name, const MessageArg& arg, SendOptions options,
                       bool withChildren) {
    bool found = false;
    if (obj.activeInHierarchy() && !obj.IsDestroyed())
        found = withChildren ? DeliverTree(obj, name, arg) : Deliver(obj, name, arg);
    if (!found && options == SendOptions::RequireReceiver)
        Log::Error("SendMessage ", name, " has no receiver! (object \"", obj.name, "\")");
}

void Messenger::Collect(GameObject& o) {
    // The walk comes down from the roots and stops at inactive objects, so activeSelf suffices
    // here.
    if (!o.activeSelf() || o.IsDestroyed()) return;
    targets.push_back(o.Id());
    Transform& tf = o.transform();
    for (int i = 0; i < tf.childCount(); ++i) Collect(tf.GetChild(i)->gameObject());
}

void Messenger::SendToAll(const std::vector<GameObject*>& roots, std::string_view name, const MessageArg& arg,
                          SendOptions options) {
    // The targets are fixed before the first delivery: objects made by a receiver wait for the next message.
    const size_t base = targets.size();
    for (GameObject* r : roots) Collect(*r);
    const size_t end = targets.size();
    bool found = false;
    // A nested send works above end and cuts the list back to that point: if this call holds
    // entries 0 to 9, the nested one starts at 10. Indexing also survives the reallocation its
    // appends may cause.
    for (size_t i = base; i < end; ++i)
        if (GameObject* o = ResolveObject(targets[i]); o && o->activeInHierarchy()) found |= Deliver(*o, name, arg);
    targets.resize(base);
    if (!found && options == SendOptions::RequireReceiver) Log::Error("SendMessage ", name, " has no receiver!");
}

} // namespace platform::detail
