/*
 * Forwards the static calls to the PreferenceStore of the current engine, where the values and the
 * locking live. The store is looked up at each call that needs it, so when another engine becomes
 * current the same calls reach that engine's store.
 */
#include "platform/Preferences.h"

#include "platform/Engine.h"
#include "platform/PreferenceStore.h"

namespace platform {

PreferenceStore& Preferences::Store() {
    Engine& engine = Engine::Current();
    if (PreferenceStore* s = engine.Find<PreferenceStore>()) return *s;
    // Added without arguments, so the store settles on DefaultDirectory() when it first needs its
    // file, unless SetDirectory comes first.
    return engine.Add<PreferenceStore>();
}

int32_t Preferences::GetInt(const std::string& key, int32_t defaultValue) { return Store().GetInt(key, defaultValue); }
float Preferences::GetFloat(const std::string& key, float defaultValue) { return Store().GetFloat(key, defaultValue); }
std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) {
    return Store().GetString(key, defaultValue);
}
void Preferences::SetInt(const std::string& key, int32_t value) { Store().SetInt(key, value); }
void Preferences::SetFloat(const std::string& key, float value) { Store().SetFloat(key, value); }
void Preferences::SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
bool Preferences::HasKey(const std::string& key) { return Store().HasKey(key); }
void Preferences::DeleteKey(const std::string& key) { Store().DeleteKey(key); }
void Preferences::DeleteAll() { Store().DeleteAll(); }
bool Preferences::Save() { return Store().Save(); }
void Preferences::Load() { Store().Load(); }
void Preferences::SetDirectory(const std::filesystem::path& dir) { Store().SetDirectory(dir); }
std::filesystem::path Preferences::Directory() { return Store().Directory(); }
std::filesystem::path Preferences::FilePath() { return Store().FilePath(); }
// Asks the class and not Store(), so it neither needs nor creates a store in the engine.
std::filesystem::path Preferences::DefaultDirectory() { return PreferenceStore::DefaultDirectory(); }

} // namespace platform
