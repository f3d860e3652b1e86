/*
 * Interns names in one process-wide set, so equal names share an address, and Empty() serves the
 * empty name without the lock.
 */
#include "platform/NameTable.h"

#include <functional>
#include <mutex>
#include <unordered_set>

namespace platform {

namespace {
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
} // namespace

const std::string* NameTable::Empty() {
    static const std::string empty;
    return &empty;
}

const std::string* NameTable::Intern(std::string_view name) {
    if (name.empty()) return Empty();
    static std::mutex lock;
    // Set nodes stay put when the table rehashes, so pointers already handed out remain valid.
    static std::unordered_set<std::string, NameHash, std::equal_to<>> names;
    std::lock_guard<std::mutex> hold(lock);
    auto it = names.find(name);
    if (it == names.end()) it = names.emplace(name).first;
    return &*it;
}

} // namespace platform
