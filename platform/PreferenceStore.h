#pragma once
// The persistent key/value store of the game, a service of the engine: int32, float and string values
// under text keys, kept in memory and written to one JSON file by Save(). Game code reaches the current
// engine's store through the static face Preferences (platform/Preferences.h).
//
// Contract:
// - Keys are case-sensitive UTF-8 text of any content (empty, spaces, slashes, NUL...); they are only
//   ever JSON-escaped into the file and never become part of a path. A key or string value that is
//   not valid UTF-8 is refused with an error log (the file could not hold it faithfully).
// - Keys are typed: a key holds one int, float or string. A getter of another type returns the
//   caller's default; a setter of another type replaces the value and its type.
// - The file is <directory>/prefs.json, loaded lazily on first use (or by Load()). The directory is
//   the constructor's or SetDirectory()'s, else DefaultDirectory(). Format (version 1), floats always
//   with a fraction or exponent so they stay floats; non-finite floats as the strings "nan", "inf",
//   "-inf":
//     {"version": 1, "entries": {"coins": {"t": "int", "v": 5},
//                                "volume": {"t": "float", "v": 0.5},
//                                "name": {"t": "string", "v": "Zed"}}}
// - Save() writes only when something changed, through a DurableFile: the previous good file stays as
//   prefs.json.bak and a crash at any point leaves a whole file behind. Nothing saves by itself, not
//   even the destructor: whoever owns the frame calls SaveIfDue() each frame (at most one write a
//   second, so a crash loses at most the last second) and Save() when the game persists.
// - A file read whole that does not parse (or is not a regular file, or is too large) is logged and
//   set aside (prefs.json.corrupt-<UTC time>) and the backup (else an empty store) is used; if it
//   cannot be set aside, saving stays off until the next load rather than overwrite it. Entries of a
//   bad shape inside a good file are logged and dropped.
// - A file that cannot be read now (an I/O, memory, descriptor or permission error) is no proof of
//   anything: the store keeps what it holds in memory and the file is left alone. The next save reads
//   it again first and keeps what it holds under what was set since; until it can, nothing is written.
// - The first failed save tells the player plainly on stderr, once, where progress could not be saved.
// Thread-safe, though the game only calls it from the main thread.
#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "platform/DurableFile.h"

namespace platform {

class PreferenceStore {
public:
    // Lives in dir, or in DefaultDirectory() when none is given.
    explicit PreferenceStore(std::filesystem::path dir = {});

    int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    float GetFloat(const std::string& key, float defaultValue = 0.0f);
    std::string GetString(const std::string& key, const std::string& defaultValue = "");
    void SetInt(const std::string& key, int32_t value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the store if it changed since the last load or save. True when the file holds the store.
    bool Save();
    // Save(), unless the last call that wrote was less than kAutoSaveInterval seconds before now
    // (seconds on any steady clock). True unless a write was tried and failed.
    static constexpr double kAutoSaveInterval = 1.0;
    bool SaveIfDue(double now);
    // Whether the last write that was tried failed (the game's exit code says so).
    bool LastSaveFailed();
    // Another instance owns the folder: play on, but never write.
    void SetReadOnly(bool on);
    // Reads the file now, replacing what is in memory (unsaved changes are dropped).
    void Load();

    // Where the file lives from now on. Unsaved changes are saved to the old place first; the new
    // place is read on next use.
    void SetDirectory(const std::filesystem::path& dir);
    std::filesystem::path Directory();
    std::filesystem::path FilePath();
    // $NOVARAIDER_DATA_DIR, else $XDG_DATA_HOME/novaraider, else ~/.local/share/novaraider.
    static std::filesystem::path DefaultDirectory();

    // Tests: Save() stops after the temp file is written, as a crash before the rename would.
    void SimulateCrashBeforeRename(bool on);

    using Value = std::variant<int32_t, float, std::string>;

private:
    using Entries = std::map<std::string, Value>;

    DurableFile& FileLocked();
    void EnsureLoaded();
    void LoadLocked();
    bool SaveLocked();
    bool SaveFailed();
    template <class T> void Set(const std::string& key, T value);
    template <class T> T Get(const std::string& key, const T& defaultValue);

    std::mutex mutex;
    Entries entries;
    std::filesystem::path dir; // empty until first needed when none was given
    std::optional<DurableFile> file;
    bool loaded = false;
    bool dirty = false;
    bool crashBeforeRename = false;
    bool readFailed = false; // the file exists but could not be read: memory holds only what was set since
    bool readOnly = false;
    bool lastSaveFailed = false;
    bool playerTold = false;
    double lastAutoSave = -1e300;
};

} // namespace platform
