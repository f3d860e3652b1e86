#include "platform/Preferences.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <variant>

#include "platform/Log.h"

namespace platform {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;
using Value = std::variant<int32_t, float, std::string>;
using Entries = std::map<std::string, Value>;

constexpr int kVersion = 1;
constexpr const char* kFileName = "prefs.json";

struct State {
    std::mutex mutex;
    Entries entries;
    fs::path dir;
    bool dirSet = false;
    bool loaded = false;
    bool dirty = false;
    bool saveBlocked = false; // a bad file could not be set aside: never write over it
    bool crashBeforeRename = false;
};

State& S() {
    static State state;
    return state;
}

fs::path WithSuffix(const fs::path& p, const std::string& suffix) {
    fs::path out = p;
    out += suffix;
    return out;
}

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
        static constexpr uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[more] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    }
    return true;
}

std::string Quoted(const std::string& s) { return Json(s).dump(-1, ' ', false, Json::error_handler_t::replace); }

std::string ErrnoText(int err) { return std::strerror(err); }

// ---- encoding -------------------------------------------------------------------------------------

Json EncodeFloat(float f) {
    if (std::isnan(f)) return "nan";
    if (std::isinf(f)) return f > 0 ? "inf" : "-inf";
    // The double nearest the float's shortest text, so the file reads 0.1 rather than 0.100000001490116.
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf - 1, f);
    *r.ptr = '\0';
    double d = std::strtod(buf, nullptr);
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
    if (std::isfinite(d) && std::fabs(d) > FLT_MAX) return false;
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

// ---- files ----------------------------------------------------------------------------------------

enum class ReadResult { Ok, Missing, Bad };

ReadResult ReadBytes(const fs::path& path, std::string& bytes, std::string& reason) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR: a file stands where a directory of the path should be, so nothing is stored there.
        if (errno == ENOENT || errno == ENOTDIR) return ReadResult::Missing;
        reason = ErrnoText(errno);
        return ReadResult::Bad;
    }
    bytes.clear();
    char buf[16384];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            reason = ErrnoText(errno);
            ::close(fd);
            return ReadResult::Bad;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return ReadResult::Ok;
}

// Reads and checks a whole store file; out is only filled when the file is good.
ReadResult ReadStore(const fs::path& path, Entries& out, std::string& bytes, std::string& reason) {
    ReadResult r = ReadBytes(path, bytes, reason);
    if (r != ReadResult::Ok) return r;
    Json root;
    try {
        root = Json::parse(bytes);
    } catch (const Json::exception& e) {
        reason = e.what();
        return ReadResult::Bad;
    }
    if (!root.is_object()) {
        reason = "not a JSON object";
        return ReadResult::Bad;
    }
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer() || version->get<int64_t>() != kVersion) {
        reason = "missing or unknown version";
        return ReadResult::Bad;
    }
    auto entries = root.find("entries");
    if (entries == root.end() || !entries->is_object()) {
        reason = "no entries object";
        return ReadResult::Bad;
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
    out = std::move(parsed);
    return ReadResult::Ok;
}

std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Moves a bad file out of the way under a name no later save touches.
bool SetAside(const fs::path& path) {
    std::string base = ".corrupt-" + UtcStamp();
    fs::path aside = WithSuffix(path, base);
    std::error_code ec;
    for (int i = 2; fs::exists(aside, ec) && i < 1000; ++i) aside = WithSuffix(path, base + "-" + std::to_string(i));
    if (::rename(path.c_str(), aside.c_str()) != 0) {
        Log::Error("Preferences: cannot set ", path.string(), " aside: ", ErrnoText(errno));
        return false;
    }
    Log::Error("Preferences: kept the unreadable ", path.string(), " as ", aside.string());
    return true;
}

// Writes bytes to a fresh file and forces them to the disk.
bool WriteDurably(const fs::path& path, const std::string& bytes) {
    // A temp left by an interrupted save is never committed data.
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Preferences: cannot create ", path.string(), ": ", ErrnoText(errno));
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            Log::Error("Preferences: cannot write ", path.string(), ": ", ErrnoText(errno));
            ::close(fd);
            ::unlink(path.c_str());
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        Log::Error("Preferences: cannot flush ", path.string(), ": ", ErrnoText(errno));
        ::unlink(path.c_str());
        return false;
    }
    return true;
}

// Renames temp over target and makes the rename itself durable.
bool Commit(const fs::path& temp, const fs::path& target) {
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        Log::Error("Preferences: cannot replace ", target.string(), ": ", ErrnoText(errno));
        ::unlink(temp.c_str());
        return false;
    }
    fs::path dir = target.parent_path();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
    return true;
}

// ---- the store ------------------------------------------------------------------------------------

fs::path DirLocked(State& s) {
    if (!s.dirSet) {
        s.dir = Preferences::DefaultDirectory();
        s.dirSet = true;
    }
    return s.dir;
}

fs::path FileLocked(State& s) { return DirLocked(s) / kFileName; }

void LoadLocked(State& s) {
    s.entries.clear();
    s.loaded = true;
    s.dirty = false;
    s.saveBlocked = false;
    const fs::path main = FileLocked(s);
    const fs::path backup = WithSuffix(main, ".bak");
    std::string bytes, reason;
    ReadResult r = ReadStore(main, s.entries, bytes, reason);
    if (r == ReadResult::Ok) return;
    if (r == ReadResult::Bad) {
        Log::Error("Preferences: cannot read ", main.string(), ": ", reason);
        if (!SetAside(main)) s.saveBlocked = true;
    }
    r = ReadStore(backup, s.entries, bytes, reason);
    if (r == ReadResult::Ok) {
        Log::Warning("Preferences: using the backup ", backup.string());
        s.dirty = true; // so the next save puts the main file back
    } else if (r == ReadResult::Bad) {
        Log::Error("Preferences: cannot read the backup ", backup.string(), ": ", reason);
        if (!SetAside(backup)) s.saveBlocked = true;
    }
}

void EnsureLoaded(State& s) {
    if (!s.loaded) LoadLocked(s);
}

bool SaveLocked(State& s) {
    if (!s.loaded || !s.dirty) return true;
    const fs::path main = FileLocked(s);
    if (s.saveBlocked) {
        Log::Error("Preferences: not saving over ", main.string(), ", which could not be set aside");
        return false;
    }
    std::error_code ec;
    fs::create_directories(main.parent_path(), ec);
    if (ec) {
        Log::Error("Preferences: cannot create ", main.parent_path().string(), ": ", ec.message());
        return false;
    }
    std::string bytes;
    try {
        bytes = Serialize(s.entries);
    } catch (const Json::exception& e) {
        Log::Error("Preferences: cannot encode the store: ", e.what());
        return false;
    }
    const fs::path temp = WithSuffix(main, ".tmp");
    if (!WriteDurably(temp, bytes)) return false;
    if (s.crashBeforeRename) return false;

    // Keep the file being replaced as the backup, but only a good one: a bad file is set aside instead.
    Entries old;
    std::string oldBytes, reason;
    ReadResult r = ReadStore(main, old, oldBytes, reason);
    if (r == ReadResult::Ok) {
        const fs::path backup = WithSuffix(main, ".bak");
        const fs::path backupTemp = WithSuffix(backup, ".tmp");
        if (!WriteDurably(backupTemp, oldBytes) || !Commit(backupTemp, backup))
            Log::Warning("Preferences: saving without a fresh backup");
    } else if (r == ReadResult::Bad) {
        Log::Error("Preferences: cannot read ", main.string(), " before replacing it: ", reason);
        if (!SetAside(main)) {
            ::unlink(temp.c_str());
            return false;
        }
    }
    if (!Commit(temp, main)) return false;
    s.dirty = false;
    return true;
}

template <class T> void Set(const std::string& key, T value) {
    if (!ValidUtf8(key)) {
        Log::Error("Preferences: refusing a key that is not valid UTF-8");
        return;
    }
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    Value v(std::move(value));
    auto it = s.entries.find(key);
    if (it != s.entries.end()) {
        if (Same(it->second, v)) return;
        it->second = std::move(v);
    } else {
        s.entries.emplace(key, std::move(v));
    }
    s.dirty = true;
}

template <class T> T Get(const std::string& key, const T& defaultValue) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return defaultValue;
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return defaultValue;
}

} // namespace

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) { return Get<int32_t>(key, defaultValue); }
float Preferences::GetFloat(const std::string& key, float defaultValue) { return Get<float>(key, defaultValue); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Get<std::string>(key, defaultValue);
}

void Preferences::SetInt(const std::string& key, int32_t value) { Set(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Set(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) {
    if (!ValidUtf8(value)) {
        Log::Error("Preferences: refusing a string value that is not valid UTF-8 for ", Quoted(key));
        return;
    }
    Set(key, value);
}

bool Preferences::HasKey(const std::string& key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    return s.entries.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (s.entries.erase(key) != 0) s.dirty = true;
}

void Preferences::DeleteAll() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    EnsureLoaded(s);
    if (!s.entries.empty()) {
        s.entries.clear();
        s.dirty = true;
    }
}

bool Preferences::Save() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return SaveLocked(s);
}

void Preferences::Load() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    LoadLocked(s);
}

void Preferences::SetDirectory(const std::filesystem::path& dir) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    SaveLocked(s);
    s.dir = dir;
    s.dirSet = true;
    s.entries.clear();
    s.loaded = false;
    s.dirty = false;
    s.saveBlocked = false;
}

std::filesystem::path Preferences::Directory() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return DirLocked(s);
}

std::filesystem::path Preferences::FilePath() {
    State& s = S();
    std::lock_guard lock(s.mutex);
    return FileLocked(s);
}

std::filesystem::path Preferences::DefaultDirectory() {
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
        if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir) home = found->pw_dir;
    }
    if (home.empty()) {
        Log::Warning("Preferences: no home directory; using ./novaraider-data");
        return "novaraider-data";
    }
    return home / ".local" / "share" / "novaraider";
}

void Preferences::ResetForTests(const std::filesystem::path& dir) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.entries.clear();
    s.dir = dir;
    s.dirSet = true;
    s.loaded = false;
    s.dirty = false;
    s.saveBlocked = false;
    s.crashBeforeRename = false;
}

void Preferences::SimulateCrashBeforeRenameForTests(bool on) {
    State& s = S();
    std::lock_guard lock(s.mutex);
    s.crashBeforeRename = on;
}

} // namespace platform
