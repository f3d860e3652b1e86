#pragma once
// The persistent key/value store of the game: int32, float and string values under text keys,
// kept in memory and written to one JSON file by Save(). Lives for the whole process (all static).
//
// Contract:
// - Keys are case-sensitive UTF-8 text of any content (empty, spaces, slashes, NUL...); they are only
//   ever JSON-escaped into the file and never become part of a path. A key or string value that is
//   not valid UTF-8 is refused with an error log (the file could not hold it faithfully).
// - Keys are typed: a key holds one int, float or string. A getter of another type returns the
//   caller's default; a setter of another type replaces the value and its type.
// - The file is <directory>/prefs.json, loaded lazily on first use (or by Load()). The directory is
//   SetDirectory()'s, else DefaultDirectory(). Format (version 1), floats always with a fraction or
//   exponent so they stay floats; non-finite floats as the strings "nan", "inf", "-inf":
//     {"version": 1, "entries": {"coins": {"t": "int", "v": 5},
//                                "volume": {"t": "float", "v": 0.5},
//                                "name": {"t": "string", "v": "Zed"}}}
// - Save() writes only when something changed. It writes prefs.json.tmp, flushes and fsyncs it, copies
//   the previous good file to prefs.json.bak and renames the temp over prefs.json, so a crash at any
//   point leaves a whole file behind.
// - A file that cannot be read or parsed is logged, renamed to prefs.json.corrupt-<UTC time> and the
//   backup (else an empty store) is used; if it cannot be set aside, saving stays off for the process
//   rather than overwrite it. Entries of a bad shape inside a good file are logged and dropped.
// Thread-safe, though the game only calls it from the main thread.
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class Preferences {
public:
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetInt(const std::string& key, int32_t value);
    static void SetFloat(const std::string& key, float value);
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes the store if it changed since the last load or save. True when the file holds the store.
    static bool Save();
    // Reads the file now, replacing what is in memory (unsaved changes are dropped).
    static void Load();

    // Where the file lives from now on. Unsaved changes are saved to the old place first; the new
    // place is read on next use.
    static void SetDirectory(const std::filesystem::path& dir);
    static std::filesystem::path Directory();
    static std::filesystem::path FilePath();
    // $NOVARAIDER_DATA_DIR, else $XDG_DATA_HOME/novaraider, else ~/.local/share/novaraider.
    static std::filesystem::path DefaultDirectory();

    // Tests: forget everything in memory without saving and live in dir from now on.
    static void ResetForTests(const std::filesystem::path& dir);
    // Tests: Save() stops after the temp file is written, as a crash before the rename would.
    static void SimulateCrashBeforeRenameForTests(bool on);
};

} // namespace platform
