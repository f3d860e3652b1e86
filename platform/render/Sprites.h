#pragma once
// The sprite database: every sprite by name, from the atlas indexes that the asset pipeline writes
// (art/<atlas>.json under the engine's asset root: {"pages":[{"file","w","h"}], "sprites":{name:{"atlas",
// "x","y","w","h","pivot":[px,py]}}}) and single pictures art/backgrounds/<name>.png (named
// "backgrounds/<name>"). Loaded lazily on the first look-up. The database is the current engine's: a
// fresh engine starts empty, and its sprites live until Clear() or the engine goes. Adding or loading
// needs an engine; without one nothing is found.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/render/Sprite.h"

namespace platform {

class Sprites {
public:
    // Null (one log line per name) when no atlas has it; null without a log for an empty name.
    static const Sprite* Find(std::string_view name);
    // Reads one atlas index; its page files are taken relative to the index's folder. Returns the number of
    // sprites added; bad entries are logged and skipped, a repeated name replaces the earlier sprite.
    static int LoadAtlas(const std::filesystem::path& indexFile);
    static int LoadAtlasText(std::string_view jsonText, const std::filesystem::path& folder, std::string_view fileName);
    // A sprite made in code (tests, generated pictures); replaces one of the same name.
    static const Sprite* Add(Sprite sprite);
    // Forgets every sprite of the current engine; SpriteRefs resolve again on their next use.
    static void Clear();
    // Changes whenever sprites are forgotten and differs between engines (0 without one), so cached
    // pointers know to look again.
    static int Generation();

};

} // namespace platform
