#pragma once
// An advisory lock on the data folder, held while the game runs, so that two instances never write
// the same files. The lock is the folder's ".lock" file; it goes with the process, however it ends.
#include <filesystem>

class DataDirLock {
public:
    enum class State { Held, Taken, Failed }; // Taken: another instance holds it

    explicit DataDirLock(const std::filesystem::path& dir);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    State state() const { return st; }

private:
    int fd = -1;
    State st = State::Failed;
};
