#pragma once
// The face game code uses for the preferences: static reads and writes of the current engine's
// PreferenceStore (platform/PreferenceStore.h, which holds the contract). It keeps no state of its
// own; an engine built without a store gets one in DefaultDirectory() on first use.
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform {

class PreferenceStore;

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

    // The current engine's store.
    static PreferenceStore& Store();
};

} // namespace platform
