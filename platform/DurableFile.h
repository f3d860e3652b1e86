#pragma once
// One file of the game's own data that a crash at any point leaves whole, with a backup of the last
// good version beside it.
//
// - Write() writes <file>.tmp, flushes and fsyncs it, copies the file it replaces (when that one is
//   good) to <file>.bak the same way, and renames the temp over the file; the directory is synced too.
// - Read() reads the file, else the backup. A file that cannot be read, or that the owner's check
//   calls bad, is logged and renamed to <file>.corrupt-<UTC time>[-n], a name no other set-aside or
//   save ever reuses. When a bad file cannot be set aside, writing stays off (Blocked()) rather than
//   overwrite it, until the next Read().
// - The format of the bytes is the owner's; log lines start with the owner's name.
// Not thread-safe: the owner serialises its calls.
#include <filesystem>
#include <functional>
#include <string>

namespace platform {

class DurableFile {
public:
    // Whether bytes read from a file are good; a bad one names its fault in reason.
    using Check = std::function<bool(const std::string& bytes, std::string& reason)>;

    enum class Source { None, File, Backup };
    struct Contents {
        Source source = Source::None; // None: neither the file nor its backup holds good data
        std::string bytes;
    };

    DurableFile(std::filesystem::path path, std::string owner);

    // The good bytes of the file, else of its backup; bad ones are set aside on the way.
    Contents Read(const Check& check);
    // Replaces the file with bytes. False (logged) when they are not all on the disk under its name.
    bool Write(const std::string& bytes, const Check& check);

    const std::filesystem::path& Path() const { return path; }
    std::filesystem::path BackupPath() const;
    bool Blocked() const { return blocked; }

    // Tests: Write() stops after the temp file is written, as a crash before the rename would.
    void SimulateCrashBeforeRename(bool on) { crashBeforeRename = on; }

private:
    enum class Outcome { Ok, Missing, Bad };
    Outcome ReadChecked(const std::filesystem::path& p, const Check& check, std::string& bytes);
    bool SetAside(const std::filesystem::path& p);
    bool WriteWhole(const std::filesystem::path& p, const std::string& bytes);
    bool Commit(const std::filesystem::path& temp, const std::filesystem::path& target);

    std::filesystem::path path;
    std::string owner;
    bool blocked = false;
    bool crashBeforeRename = false;
};

} // namespace platform
