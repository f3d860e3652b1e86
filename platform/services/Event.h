#pragma once
// A list of handlers for one notification. Add returns a token for Remove; a stale or repeated
// Remove is harmless, so "remove, then add" attaches a handler exactly once. A handler removed
// while the event is being raised is not called any more in that raise; one added then waits for
// the next; an event destroyed by one of its handlers calls no more. Main thread only; not copyable
// (handlers belong to the object that raises them).
#include <cassert>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace platform {

struct EventToken {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const EventToken&) const = default;
};

template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    ~Event() { Clear(); }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventToken Add(Handler handler) {
        assert(handler && "Event::Add needs a callable handler");
        auto entry = std::make_shared<Entry>();
        entry->token = EventToken{nextToken++};
        entry->fn = std::move(handler);
        entries.push_back(entry);
        return entry->token;
    }

    // True when the token was attached.
    bool Remove(EventToken token) {
        for (auto it = entries.begin(); it != entries.end(); ++it) {
            if ((*it)->token == token) {
                (*it)->removed = true;
                entries.erase(it);
                return true;
            }
        }
        return false;
    }

    void Clear() {
        for (auto& e : entries) e->removed = true;
        entries.clear();
    }

    void Invoke(Args... args) const {
        const auto snapshot = entries; // handlers may add or remove others while running
        for (const auto& e : snapshot)
            if (!e->removed) e->fn(args...);
    }

    size_t Count() const { return entries.size(); }
    bool Contains(EventToken token) const {
        for (const auto& e : entries)
            if (e->token == token) return true;
        return false;
    }

private:
    struct Entry {
        EventToken token;
        Handler fn;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    uint64_t nextToken = 1;
};

} // namespace platform
