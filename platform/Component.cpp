/*
 * Forwards a component's calls for messages, delayed calls and sequences to the current Engine,
 * passing the component or its owner along. The component itself keeps only state flags and
 * handles, so the message calls need an owner to be set first.
 */
#include "platform/Component.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SizeClassPool.h"

namespace platform {

const ComponentType& Component::StaticType() {
    static const ComponentType t = [] {
        ComponentType c;
        c.name = "Component";
        return c;
    }();
    return t;
}

void* Component::operator new(std::size_t size) { return SizeClassPool::Allocate(size); }
// The virtual destructor makes size that of the actual class, so it matches the size given to
// Allocate.
void Component::operator delete(void* p, std::size_t size) noexcept { SizeClassPool::Free(p, size); }

Component::Component(const Component& other) : enabledFlag(other.enabledFlag) {}

Component::~Component() = default;

void Component::SetEnabled(bool on) {
    // Without an owner only the flag changes and the engine is not told.
    if (owner) Engine::Current().SetComponentEnabled(*this, on);
    else enabledFlag = on;
}

// The enabled flag alone is not enough: this stays false until OnEnable has run.
bool Component::IsActiveAndEnabled() const { return enableCalled && owner && owner->activeInHierarchy(); }

void Component::SendMessage(std::string_view name, const MessageArg& arg, SendOptions options) const {
    Engine::Current().SendMessageTo(*owner, name, arg, options, false);
}

void Component::BroadcastMessage(std::string_view name, const MessageArg& arg, SendOptions options) const {
    Engine::Current().SendMessageTo(*owner, name, arg, options, true);
}

void Component::Invoke(std::string_view method, float delaySeconds) { Engine::Current().Invoke(*this, method, delaySeconds); }
void Component::CancelInvoke(std::string_view method) {
    // An empty name is what the overload without arguments passes to cancel everything, so it is
    // ignored here.
    if (!method.empty()) Engine::Current().CancelInvoke(*this, method);
}
void Component::CancelInvoke() { Engine::Current().CancelInvoke(*this, {}); }
bool Component::IsInvoking(std::string_view method) const { return Engine::Current().IsInvoking(*this, method); }
bool Component::IsInvoking() const { return Engine::Current().IsInvoking(*this, {}); }

SequenceId Component::StartSequence(Sequence&& seq) { return Engine::Current().StartSequence(*this, std::move(seq)); }

bool Component::StartSequence(std::string_view name, const MessageArg& arg) {
    const MessageEntry* e = GetType().FindMessage(name);
    if (!e || !e->startsSequence) return false;
    // Also false when arg does not fit the receiver's parameter.
    return e->invoke(this, arg);
}

void Component::StopSequence(SequenceId seqId) { Engine::Current().StopSequence(seqId); }
void Component::StopAllSequences() { Engine::Current().StopSequencesOf(*this); }

} // namespace platform
