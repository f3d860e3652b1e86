#pragma once
// Component types by name, for scene and template files. Each folder registers its types once at
// start-up (explicit calls: static registration would be dropped from static libraries).
#include <string_view>
#include <vector>

#include "platform/Component.h"

namespace platform {

class ComponentRegistry {
public:
    template <class T> static void Register() { Add(T::StaticType()); }
    static void Add(const ComponentType& type);
    static const ComponentType* Find(std::string_view name);
    static std::vector<const ComponentType*> All();
};

} // namespace platform
