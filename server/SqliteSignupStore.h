#pragma once
// Sign-ups in one SQLite file, through one connection guarded by a mutex; other processes (the
// --list-signups of a second run) wait for the file's lock up to a few seconds.
#include <mutex>
#include <string>

#include "server/SignupStore.h"

struct sqlite3;

namespace service {

class SqliteSignupStore final : public SignupStore {
public:
    static std::unique_ptr<SqliteSignupStore> Open(const std::string& path, std::string& error);
    ~SqliteSignupStore() override;

    Added Add(const Signup& signup, std::string& error) override;
    bool List(std::vector<Signup>& out, std::string& error) override;
    std::string Describe() const override { return "SQLite " + path; }

private:
    SqliteSignupStore(sqlite3* db, std::string path) : db(db), path(std::move(path)) {}

    std::mutex mutex;
    sqlite3* db;
    std::string path;
};

} // namespace service
