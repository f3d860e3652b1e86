/*
 * Maps type names to ComponentType pointers, with one mutex held around each access to the map.
 * Only the address is stored, so a registered type has to outlive its use here.
 */
#include "platform/ComponentRegistry.h"

#include <map>
#include <mutex>
#include <string>

namespace platform {
namespace {
std::mutex& Mutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, const ComponentType*, std::less<>>& Types() {
    static std::map<std::string, const ComponentType*, std::less<>> t;
    return t;
}
} // namespace

void ComponentRegistry::Add(const ComponentType& type) {
    std::lock_guard lock(Mutex());
    // Registering a name again replaces the earlier type.
    Types()[type.name] = &type;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    std::lock_guard lock(Mutex());
    auto it = Types().find(name);
    return it == Types().end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::lock_guard lock(Mutex());
    std::vector<const ComponentType*> out;
    // The map's order makes the result sorted by name.
    for (auto& [_, t] : Types()) out.push_back(t);
    return out;
}

} // namespace platform
