#pragma once
// The objects of each tag, so that a look-up by tag reads only those: kept by the engine as tags are
// set and objects freed. A look-up still answers in scene order (depth-first over the roots), active
// objects only, exactly as a walk over the whole scene would.
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class GameObject;
} // namespace platform

namespace platform::detail {

class TagIndex {
public:
    // "Untagged" is not indexed: a look-up of it walks the scene.
    static bool Indexed(std::string_view tag) { return tag != "Untagged"; }

    void Add(GameObject& obj);
    void Remove(GameObject& obj);
    GameObject* First(std::string_view tag);
    void All(std::string_view tag, std::vector<GameObject*>& out);

private:
    struct Members {
        std::string tag;
        std::vector<GameObject*> objects; // kept in scene order when read
    };
    Members* Find(std::string_view tag);
    std::vector<Members> tags;
};

} // namespace platform::detail
