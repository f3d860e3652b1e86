#pragma once
// An event without arguments that listeners add themselves to and remove themselves from; its owner
// raises it. Listeners are bound by handle, so one left behind by a destroyed component is skipped.
#include "platform/Delegate.h"

class ServiceEvent {
public:
    using Listener = platform::Delegate<>;
    void Add(const Listener& l) { list.Add(l); }
    void Remove(const Listener& l) { list.Remove(l); }
    size_t ListenerCount() const { return list.Count(); }
    void Raise() const { list.Raise(); }

private:
    platform::DelegateList<> list;
};
