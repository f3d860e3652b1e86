#pragma once
// Look-ups over the scene: active objects only, depth-first over the roots in scene order,
// without allocating.
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
} // namespace platform

namespace platform::detail {

GameObject* Find(const std::vector<GameObject*>& roots, std::string_view nameOrPath);
GameObject* FindWithTag(const std::vector<GameObject*>& roots, std::string_view tag);
void FindAllWithTag(const std::vector<GameObject*>& roots, std::string_view tag, std::vector<GameObject*>& out);
void AllActive(const std::vector<GameObject*>& roots, std::vector<GameObject*>& out);

} // namespace platform::detail
