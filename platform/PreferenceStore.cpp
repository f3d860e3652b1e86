/*
 * Holds typed values in a map and carries them to and from one JSON file through a DurableFile.
 * Public calls, directly or through Set and Get, take the mutex once; FileLocked, EnsureLoaded,
 * LoadLocked, SaveLocked and SaveFailed expect it held, and since std::mutex does not nest they
 * must not call a method that locks. Reads and edits load the file first if that has not happened,
 * edits that change something set dirty, and a write that succeeds clears it.
 */
#include "platform/PreferenceStore.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = PreferenceStore::Value;
using Entries = std::map<std::string, Value>;

constexpr int kVersion = 1;
constexpr const char* kFileName = "prefs.json";

// Same value and type; floats by bit pattern so that -0.0 over 0.0 (or NaN over NaN) is still a change
// exactly when the bits differ.
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

// Decodes each sequence to its code point, because byte patterns alone would let overlong forms,
// surrogates and values above 0x10FFFF through. An empty string passes, and so does a NUL byte.
bool ValidUtf8(const std::string& s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const auto* end = p + s.size();
    while (p < end) {
        unsigned c = *p++;
        if (c < 0x80) continue;
        int more;
        uint32_t cp;
        if ((c & 0xE0) == 0xC0) {
            more = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            more = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            more = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (end - p < more) return false;
        for (int i = 0; i < more; ++i) {
            if ((p[i] & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (p[i] & 0x3F);
        }
        p += more;
        // Smallest code point that needs this many continuation bytes. C0 80 decodes to 0 with one
        // continuation byte, which is below 0x80, so it is refused as overlong.
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    return true;
}

// The replace handler keeps dump from throwing on bad UTF-8, since SetString can log a key before
// Set has checked it.
std::string Quoted(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

// JSON has no number for NaN or infinity, so these go out as strings that DecodeFloat knows. The
// payload bits of a NaN are not kept.
Json EncodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // The double nearest the float's shortest text, so the file reads 0.1 rather than 0.100000001490116.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    double d = std::strtod(buf, nullptr);
    // The stored double must narrow back to exactly f. strtod follows the C locale, and where the
    // decimal sign is a comma it stops at the point of 0.1 and gives 0; the plain widening of f is
    // then used.
    if (static_cast<float>(d) != f) d = f;
    return d;
}

Json Encode(const Value& v) {
    Json e = Json::object();
    if (const int32_t* i = std::get_if<int32_t>(&v)) {
        e["t"] = "int";
        e["v"] = *i;
    } else if (const float* f = std::get_if<float>(&v)) {
        e["t"] = "float";
        e["v"] = EncodeFloat(*f);
    } else {
        e["t"] = "string";
        e["v"] = std::get<std::string>(v);
    }
    return e;
}

bool DecodeFloat(const Json& v, float& out) {
    if (v.is_string()) {
        const auto& s = v.get_ref<const std::string&>();
        if (s == "nan") out = NAN;
        else if (s == "inf") out = INFINITY;
        else if (s == "-inf") out = -INFINITY;
        else return false;
        return true;
    }
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) {
        // The shortest text of FLT_MAX reads back a little above it; only what rounds past it is too big.
        constexpr double kFloatOverflow = 0x1.ffffffp127; // FLT_MAX plus half its last step
        if (std::fabs(d) >= kFloatOverflow) return false;
        out = d > 0 ? FLT_MAX : -FLT_MAX;
        return true;
    }
    out = static_cast<float>(d);
    return true;
}

bool Decode(const Json& e, Value& out) {
    if (!e.is_object()) return false;
    auto t = e.find("t");
    auto v = e.find("v");
    if (t == e.end() || v == e.end() || !t->is_string()) return false;
    const auto& type = t->get_ref<const std::string&>();
    if (type == "int") {
        // The parser holds non-negative integers as unsigned. They are tested as such first
        // because 18446744073709551615 read as int64_t would turn into -1 and pass the range check
        // below.
        if (v->is_number_unsigned()) {
            uint64_t u = v->get<uint64_t>();
            if (u > static_cast<uint64_t>(INT32_MAX)) return false;
            out = static_cast<int32_t>(u);
            return true;
        }
        if (!v->is_number_integer()) return false;
        int64_t i = v->get<int64_t>();
        if (i < INT32_MIN || i > INT32_MAX) return false;
        out = static_cast<int32_t>(i);
        return true;
    }
    if (type == "float") {
        float f;
        if (!DecodeFloat(*v, f)) return false;
        out = f;
        return true;
    }
    if (type == "string") {
        if (!v->is_string()) return false;
        out = v->get<std::string>();
        return true;
    }
    return false;
}

std::string Serialize(const Entries& entries) {
    Json entriesJson = Json::object();
    for (const auto& [key, value] : entries) entriesJson[key] = Encode(value);
    Json root = Json::object();
    root["version"] = kVersion;
    root["entries"] = std::move(entriesJson);
    return root.dump(2) + "\n";
}

// Checks a whole store file; out is only filled when the file is good.
bool Parse(const std::string& bytes, const fs::path& path, Entries* out, std::string& reason) {
    Json root;
    try {
        // A number too large for a double throws here as well, so it fails the whole file and not
        // just its entry.
        root = Json::parse(bytes);
    } catch (const Json::exception& e) {
        reason = e.what();
        return false;
    }
    if (!root.is_object()) {
        reason = "not a JSON object";
        return false;
    }
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != kVersion) {
        reason = "missing or unknown version";
        return false;
    }
    auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_object()) {
        reason = "no entries object";
        return false;
    }
    Entries parsed;
    for (const auto& [key, e] : entries->items()) {
        Value v;
        if (Decode(e, v)) {
            parsed.emplace(key, std::move(v));
        } else {
            Log::Warning("Preferences: dropping the malformed entry ", Quoted(key), " of ", path.string());
        }
    }
    // out is null when only the verdict counts, as in SaveLocked's check of the old file.
    if (out) *out = std::move(parsed);
    return true;
}

} // namespace

PreferenceStore::PreferenceStore(fs::path dir) : dir(std::move(dir)) {}

DurableFile& PreferenceStore::FileLocked() {
    if (dir.empty()) dir = DefaultDirectory();
    if (!file) file.emplace(dir / kFileName, "Preferences");
    return *file;
}

void PreferenceStore::LoadLocked() {
    // Set before the read, so a file that cannot be read is not tried again at every access;
    // Load() or the next save with changes goes back to it.
    loaded = true;
    DurableFile& f = FileLocked();
    Entries parsed;
    DurableFile::Contents c = f.Read([&](const std::string& bytes, std::string& reason) {
        return Parse(bytes, f.Path(), &parsed, reason);
    });
    if (c.source == DurableFile::Source::Error) {
        // Returning here leaves entries and dirty as they were, and readFailed makes the next save
        // merge with the file before writing.
        readFailed = true;
        return;
    }
    readFailed = false;
    entries.clear();
    dirty = false;
    if (c.source == DurableFile::Source::None) return;
    entries = std::move(parsed);
    // Read from the backup: the next save puts the main file back.
    if (c.source == DurableFile::Source::Backup) dirty = true;
}

void PreferenceStore::EnsureLoaded() {
    if (!loaded) LoadLocked();
}

// Leaves dirty set, so a later save tries again. The result is false so that SaveLocked can return
// it directly.
bool PreferenceStore::SaveFailed() {
    lastSaveFailed = true;
    if (!playerTold) {
        playerTold = true;
        std::fprintf(stderr, "Nova Raider could not save your progress to %s (see the log). It is kept while the game runs.\n",
                     FileLocked().Path().c_str());
    }
    return false;
}

bool PreferenceStore::SaveLocked() {
    if (!loaded || !dirty) return true;
    // Refused without SaveFailed, so read-only play neither marks a failed save nor prints the
    // message.
    if (readOnly) return false;
    DurableFile& f = FileLocked();
    // Memory may lack what the file holds, so writing it alone would lose those entries. With
    // coins 5 and lives 3 in the file and coins 7 in memory, the merge gives coins 7 and lives 3.
    if (readFailed) {
        Entries stored;
        DurableFile::Contents c = f.Read([&](const std::string& bytes, std::string& reason) {
            return Parse(bytes, f.Path(), &stored, reason);
        });
        if (c.source == DurableFile::Source::Error) return SaveFailed();
        // entries takes the merged map below, so if the write then fails the next attempt need not
        // read again.
        readFailed = false;
        if (c.source != DurableFile::Source::None)
            for (auto& [key, value] : entries) stored.insert_or_assign(key, std::move(value));
        else
            stored = std::move(entries);
        entries = std::move(stored);
    }
    std::string bytes;
    try {
        bytes = Serialize(entries);
    } catch (const Json::exception& e) {
        Log::Error("Preferences: cannot encode the store: ", e.what());
        return SaveFailed();
    }
    f.SimulateCrashBeforeRename(crashBeforeRename);
    const fs::path& path = f.Path();
    if (!f.Write(bytes, [&](const std::string& old, std::string& reason) { return Parse(old, path, nullptr, reason); }))
        return SaveFailed();
    lastSaveFailed = false;
    dirty = false;
    return true;
}

// Behind the three setters. Replacing the variant also replaces the stored type, so int 1 over
// float 1.0 is a change.
template <class T> void PreferenceStore::Set(const std::string& key, T value) {
    if (!ValidUtf8(key)) {
        Log::Error("Preferences: refusing a key that is not valid UTF-8");
        return;
    }
    std::lock_guard lock(mutex);
    EnsureLoaded();
    Value v(std::move(value));
    auto it = entries.find(key);
    if (it != entries.end()) {
        // Leaves dirty alone, so setting the same value every frame causes no write.
        if (Same(it->second, v)) return;
        it->second = std::move(v);
    } else {
        entries.emplace(key, std::move(v));
    }
    dirty = true;
}

template <class T> T PreferenceStore::Get(const std::string& key, const T& defaultValue) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    auto it = entries.find(key);
    if (it == entries.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

int32_t PreferenceStore::GetInt(const std::string& key, int32_t defaultValue) { return Get<int32_t>(key, defaultValue); }
float PreferenceStore::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string PreferenceStore::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void PreferenceStore::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void PreferenceStore::SetFloat(const std::string& key, float value) { Set(key, value); }
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    if (!ValidUtf8(value)) {
        Log::Error("Preferences: refusing a string value that is not valid UTF-8 for ", Quoted(key));
        return;
    }
    Set(key, value);
}

bool PreferenceStore::HasKey(const std::string& key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    return entries.count(key) != 0;
}

void PreferenceStore::DeleteKey(const std::string& key) {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    if (entries.erase(key) != 0) dirty = true;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard lock(mutex);
    EnsureLoaded();
    if (!entries.empty()) {
        entries.clear();
        dirty = true;
    }
}

bool PreferenceStore::Save() {
    std::lock_guard lock(mutex);
    return SaveLocked();
}

bool PreferenceStore::SaveIfDue(double now) {
    std::lock_guard lock(mutex);
    if (!loaded || !dirty || now - lastAutoSave < kAutoSaveInterval) return true;
    // Moved before the attempt, so a save that keeps failing is retried once per interval and not
    // every frame. After an attempt at 10.0, a call at 10.5 returns early and one at 11.0 tries
    // again. The field starts at -1e300, so the first change is due at once.
    lastAutoSave = now;
    return SaveLocked() || readOnly;
}

bool PreferenceStore::LastSaveFailed() {
    std::lock_guard lock(mutex);
    return lastSaveFailed;
}

void PreferenceStore::SetReadOnly(bool on) {
    std::lock_guard lock(mutex);
    readOnly = on;
}

void PreferenceStore::Load() {
    std::lock_guard lock(mutex);
    LoadLocked();
}

void PreferenceStore::SetDirectory(const fs::path& newDir) {
    std::lock_guard lock(mutex);
    // Comes first, since it writes through the file and directory that the next lines replace.
    SaveLocked();
    dir = newDir;
    // The DurableFile carries the old path; once it is gone FileLocked builds one for the new
    // directory, or for the default when newDir is empty.
    file.reset();
    entries.clear();
    loaded = false;
    readFailed = false;
    dirty = false;
}

fs::path PreferenceStore::Directory() {
    std::lock_guard lock(mutex);
    // Called for its effect on dir, which can be empty until the default has been filled in.
    FileLocked();
    return dir;
}

fs::path PreferenceStore::FilePath() {
    std::lock_guard lock(mutex);
    return FileLocked().Path();
}

void PreferenceStore::SimulateCrashBeforeRename(bool on) {
    std::lock_guard lock(mutex);
    crashBeforeRename = on;
}

fs::path PreferenceStore::DefaultDirectory() {
    auto env = [](const char* name) -> std::string {
        const char* v = std::getenv(name);
        return v ? v : "";
    };
    if (std::string d = env("NOVARAIDER_DATA_DIR"); !d.empty()) return d;
    // Relative XDG paths are to be ignored.
    if (fs::path x = env("XDG_DATA_HOME"); x.is_absolute()) return x / "novaraider";
    fs::path home = env("HOME");
    if (home.empty()) {
        passwd pw{};
        passwd* found = nullptr;
        char buf[4096];
        // getpwuid_r returns 0 with found null when the user has no entry, so both are tested.
        // pw_dir points into buf and is copied into home before buf goes out of scope.
        if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) home = found->pw_dir;
    }
    if (home.empty()) {
        Log::Warning("Preferences: no home directory; using ./novaraider-data");
        return "novaraider-data";
    }
    return home / ".local" / "share" / "novaraider";
}

} // namespace platform
