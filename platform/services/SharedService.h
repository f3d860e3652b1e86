#pragma once
// An outside SDK's service held by the engine through a shared pointer, so that a test can keep its own
// instance's type at hand: one slot per interface type.
#include <memory>

#include "platform/Engine.h"

namespace platform::detail {

template <class T> struct SharedService {
    explicit SharedService(std::shared_ptr<T> s) : service(std::move(s)) {}
    std::shared_ptr<T> service;
};

// The current engine's, or null when there is no engine or none was added.
template <class T> T* FindShared() {
    if (!Engine::HasCurrent()) return nullptr;
    const SharedService<T>* added = Engine::Current().Find<SharedService<T>>();
    return added ? added->service.get() : nullptr;
}

template <class T> T& AddShared(Engine& engine, std::shared_ptr<T> service) {
    return *engine.Add<SharedService<T>>(std::move(service)).service;
}

} // namespace platform::detail
