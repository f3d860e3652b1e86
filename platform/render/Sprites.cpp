/*
 * Keeps a table of sprites by name for the current engine and fills it from atlas indexes and
 * background PNGs. A miss in Find runs LoadAssetRoot, which reads the folder once per asset root
 * and passes what it finds to Add, the one place where sprites enter the table. A sprite keeps its
 * address when another of the same name replaces it, so pointers handed out last until Clear or
 * the end of the engine. The generation number tells holders of such pointers when to look again.
 */
#include "platform/render/Sprites.h"

#include <algorithm>
#include <atomic>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"

namespace platform {

namespace {

// Generation numbers never repeat in the process, so a SpriteRef filled in by an earlier engine's
// database never takes a later one's for its own.
int NextGeneration() {
    // Counting from 1 leaves 0 for Generation() without an engine, and for a SpriteRef that has
    // not resolved yet.
    static std::atomic<int> next{1};
    return next++;
}

// The current engine's sprites; they die with it.
struct Db {
    // std::less<> lets Find search with a string_view without building a string.
    std::map<std::string, std::unique_ptr<Sprite>, std::less<>> sprites;
    // Names already logged as missing; Add takes a name out again once it has a sprite.
    std::set<std::string, std::less<>> reportedMissing;
    std::filesystem::path loadedRoot;
    bool loaded = false;
    int generation = NextGeneration();
};

Db& TheDb() { return Engine::Current().FindOrAdd<Db>(); }

// A page named by an index must sit next to it: no folders, no way out of the asset tree.
bool PlainFileName(const std::string& f) {
    return !f.empty() && f != "." && f != ".." && f.find('/') == std::string::npos &&
           f.find('\\') == std::string::npos && f.find(':') == std::string::npos;
}

// Reads just the first 24 bytes, enough for the signature and the width and height in the IHDR
// chunk; a shorter file fails.
bool ReadPngSize(const std::filesystem::path& file, int& w, int& h) {
    std::ifstream in(file, std::ios::binary);
    unsigned char b[24];
    if (!in.read(reinterpret_cast<char*>(b), sizeof b)) return false;
    static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (!std::equal(sig, sig + 8, b) || b[12] != 'I' || b[13] != 'H' || b[14] != 'D' || b[15] != 'R') return false;
    // The numbers are big-endian: bytes 0, 0, 2, 0 give 512.
    auto be = [&](int at) { return (b[at] << 24) | (b[at + 1] << 16) | (b[at + 2] << 8) | b[at + 3]; };
    w = be(16);
    h = be(20);
    return w > 0 && h > 0;
}

void LoadAssetRoot() {
    Db& db = TheDb();
    const std::filesystem::path& root = Engine::Current().AssetRoot();
    // The root is compared too, so a changed asset root is read at the next miss; sprites from the
    // former root stay in the table.
    if (db.loaded && db.loadedRoot == root) return;
    // Marked before the work, so an empty root or a missing folder is not tried again at every
    // miss.
    db.loaded = true;
    db.loadedRoot = root;
    if (root.empty()) return;
    // With an error code, a folder that cannot be opened gives an empty iteration instead of an
    // exception.
    std::error_code ec;
    const auto art = root / "art";
    std::vector<std::filesystem::path> indexes, pictures;
    for (const auto& e : std::filesystem::directory_iterator(art, ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".json") indexes.push_back(e.path());
    for (const auto& e : std::filesystem::directory_iterator(art / "backgrounds", ec))
        if (e.is_regular_file(ec) && e.path().extension() == ".png") pictures.push_back(e.path());
    // Directory order is unspecified. Sorting fixes which atlas wins a repeated name: the later
    // path, since Add replaces.
    std::sort(indexes.begin(), indexes.end());
    std::sort(pictures.begin(), pictures.end());
    for (const auto& f : indexes) Sprites::LoadAtlas(f);
    for (const auto& f : pictures) {
        int w = 0, h = 0;
        if (!ReadPngSize(f, w, h)) {
            Log::Warning("Sprites: ", f.string(), " is not a readable PNG");
            continue;
        }
        Sprite s;
        // The file sky.png becomes "backgrounds/sky".
        s.name = "backgrounds/" + f.stem().string();
        s.texture = f.string();
        s.textureSize = {static_cast<float>(w), static_cast<float>(h)};
        s.rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
        Sprites::Add(std::move(s));
    }
}

// Leaves `out` untouched when the key is absent or not a number, so the caller's starting value
// stands.
bool Num(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number()) return false;
    out = it->get<float>();
    return true;
}

} // namespace

const Sprite* Sprites::Find(std::string_view name) {
    if (name.empty() || !Engine::HasCurrent()) return nullptr;
    Db& db = TheDb();
    auto it = db.sprites.find(name);
    // A hit needs no disk access, so sprites added in code are found before the folder is read. A
    // later load can still replace their contents under the same name.
    if (it != db.sprites.end()) return it->second.get();
    LoadAssetRoot();
    it = db.sprites.find(name);
    if (it != db.sprites.end()) return it->second.get();
    // insert() reports true just for a new name, which limits the warning to one per name.
    if (db.reportedMissing.insert(std::string(name)).second) Log::Warning("Sprites: no sprite named \"", name, "\"");
    return nullptr;
}

int Sprites::LoadAtlas(const std::filesystem::path& indexFile) {
    std::ifstream in(indexFile, std::ios::binary);
    if (!in) {
        Log::Error("Sprites: cannot read ", indexFile.string());
        return 0;
    }
    std::stringstream text;
    text << in.rdbuf();
    return LoadAtlasText(text.str(), indexFile.parent_path(), indexFile.string());
}

int Sprites::LoadAtlasText(std::string_view jsonText, const std::filesystem::path& folder, std::string_view fileName) {
    // Exceptions are off here: malformed text comes back as a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(jsonText, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Error("Sprites: ", fileName, " is not a JSON object");
        return 0;
    }
    std::map<std::string, Vec2> pageSizes;
    if (auto pages = j.find("pages"); pages != j.end() && pages->is_array()) {
        for (const auto& p : *pages) {
            float w = 0, h = 0;
            auto file = p.find("file");
            if (!p.is_object() || file == p.end() || !file->is_string() || !Num(p, "w", w) || !Num(p, "h", h)) {
                Log::Warning("Sprites: ", fileName, ": a page without file, w and h");
                continue;
            }
            // When a page is listed twice, the last size counts.
            pageSizes[file->get<std::string>()] = {w, h};
        }
    }
    auto sprites = j.find("sprites");
    if (sprites == j.end() || !sprites->is_object()) {
        Log::Error("Sprites: ", fileName, " has no \"sprites\"");
        return 0;
    }
    int added = 0;
    for (auto it = sprites->begin(); it != sprites->end(); ++it) {
        const auto& e = it.value();
        Sprite s;
        s.name = it.key();
        auto atlas = e.is_object() ? e.find("atlas") : e.end();
        if (!e.is_object() || atlas == e.end() || !atlas->is_string() || !Num(e, "x", s.rect.x) ||
            !Num(e, "y", s.rect.y) || !Num(e, "w", s.rect.width) || !Num(e, "h", s.rect.height)) {
            Log::Warning("Sprites: ", fileName, ": sprite \"", s.name, "\" wants atlas, x, y, w and h");
            continue;
        }
        const std::string page = atlas->get<std::string>();
        if (!PlainFileName(page)) {
            Log::Warning("Sprites: ", fileName, ": sprite \"", s.name, "\" names the page \"", page,
                         "\", which is not a file beside the index");
            continue;
        }
        if (s.rect.width <= 0 || s.rect.height <= 0) {
            Log::Warning("Sprites: ", fileName, ": sprite \"", s.name, "\" has no area");
            continue;
        }
        if (auto pv = e.find("pivot"); pv != e.end()) {
            if (pv->is_array() && pv->size() == 2 && (*pv)[0].is_number() && (*pv)[1].is_number())
                s.pivot = {(*pv)[0].get<float>(), (*pv)[1].get<float>()};
            else
                Log::Warning("Sprites: ", fileName, ": sprite \"", s.name, "\" has a bad pivot; centred");
        }
        // A missing, zero or negative value keeps the default that Sprite sets itself.
        float ppu = 0;
        if (Num(e, "pixelsPerUnit", ppu) && ppu > 0) s.pixelsPerUnit = ppu;
        auto size = pageSizes.find(page);
        // Without a usable page size, the page is taken to end where the sprite does: x 10 and
        // width 30 give a texture width of 40.
        if (size != pageSizes.end() && size->second.x > 0 && size->second.y > 0) s.textureSize = size->second;
        else s.textureSize = {s.rect.x + s.rect.width, s.rect.y + s.rect.height};
        s.texture = (folder / page).string();
        Add(std::move(s));
        ++added;
    }
    return added;
}

const Sprite* Sprites::Add(Sprite sprite) {
    Db& db = TheDb();
    // Makes an empty slot for a new name. The name must be read here, before the sprite is moved
    // away below.
    auto& slot = db.sprites[sprite.name];
    if (slot) {
        *slot = std::move(sprite); // keeps the address: cached pointers stay valid
    } else {
        slot = std::make_unique<Sprite>(std::move(sprite));
    }
    // Uses the slot's name because `sprite` has been moved from by now.
    db.reportedMissing.erase(slot->name);
    return slot.get();
}

void Sprites::Clear() {
    Db& db = TheDb();
    db.sprites.clear();
    db.reportedMissing.clear();
    // Lets the next miss read the asset root again.
    db.loaded = false;
    db.loadedRoot.clear();
    // The old sprites are freed above, so a SpriteRef must see a new number before it uses its
    // cached pointer; raw pointers from Find or Add dangle from here on.
    db.generation = NextGeneration();
}

int Sprites::Generation() { return Engine::HasCurrent() ? TheDb().generation : 0; }

} // namespace platform
