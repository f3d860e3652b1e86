#pragma once
// The engine's services: at most one of each type, owned by the engine and destroyed with it, last
// added first. Whoever builds the engine (the app, a test fixture, a benchmark) adds the services it
// needs; a service that joins the frame (an EngineSystem) is called in the order it was added.
#include <cassert>
#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace detail {
size_t NextServiceIndex();
// A small dense number for each service type, for an O(1) look-up.
template <class T> size_t ServiceIndex() {
    static const size_t index = NextServiceIndex();
    return index;
}
} // namespace detail

class Services {
public:
    Services() = default;
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;
    ~Services() { Clear(); }

    template <class T, class... Args> T& Add(Args&&... args) {
        const size_t i = detail::ServiceIndex<T>();
        if (i >= byType.size()) byType.resize(i + 1, nullptr);
        assert(!byType[i] && "this service was added to the engine already");
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        byType[i] = raw;
        order.push_back({i, raw, [](void* p) { delete static_cast<T*>(p); }});
        owned.release();
        return *raw;
    }
    template <class T> T* Find() const {
        const size_t i = detail::ServiceIndex<T>();
        return i < byType.size() ? static_cast<T*>(byType[i]) : nullptr;
    }
    template <class T> T& Get() const {
        T* s = Find<T>();
        assert(s && "the engine has no service of this type: add it where the engine is built");
        return *s;
    }
    // Destroys every service, the last added first.
    void Clear() {
        while (!order.empty()) {
            Entry e = order.back();
            order.pop_back();
            byType[e.type] = nullptr;
            e.destroy(e.ptr);
        }
    }

private:
    struct Entry {
        size_t type;
        void* ptr;
        void (*destroy)(void*);
    };
    std::vector<void*> byType;
    std::vector<Entry> order;
};

} // namespace platform
