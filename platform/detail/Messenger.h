#pragma once
// Named messages to one object, an object and its children, or every active scene object. The
// receivers are looked up in each class's sorted table; the list of targets of a message to all
// is kept from call to call, so sending allocates nothing once warm.
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/Handle.h"

namespace platform {
class GameObject;
struct MessageArg;
} // namespace platform

namespace platform::detail {

class Messenger {
public:
    void SendTo(GameObject& obj, std::string_view name, const MessageArg& arg, SendOptions options, bool withChildren);
    void SendToAll(const std::vector<GameObject*>& roots, std::string_view name, const MessageArg& arg,
                   SendOptions options);

private:
    void Collect(GameObject& o);
    // Handles of the targets, in scene order; a receiver that sends to all again appends above its caller's.
    std::vector<SlotId> targets;
};

} // namespace platform::detail
