/*
 * Keeps sign-ups in a SQLite table whose primary key is the address, so the database itself
 * settles repeats. Open prepares folder, file and schema before handing out a store. Add and List
 * each hold the mutex from preparing their statement to reading its outcome, since the
 * connection's error text and change count are shared by the threads.
 */
#include "server/SqliteSignupStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

namespace service {
namespace {

constexpr int kBusyMilliseconds = 5000;

// Finalises a statement on every way out of a method; sqlite3_close refuses a connection that
// still has open ones.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Statement Prepare(sqlite3* db, const char* sql, std::string& error) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(db);
        sqlite3_finalize(raw);
        return nullptr;
    }
    return Statement(raw);
}

// Parameter indexes start at 1. SQLITE_TRANSIENT makes SQLite copy the text, so it need not
// outlive the call.
bool Bind(sqlite3_stmt* s, int index, const std::string& text) {
    return sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
}

std::string Column(sqlite3_stmt* s, int index) {
    // The text is fetched before its byte count, because fetching may convert the value. NULL
    // becomes an empty string.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, index));
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(s, index))) : std::string();
}

} // namespace

std::unique_ptr<SqliteSignupStore> SqliteSignupStore::Open(const std::string& path, std::string& error) {
    std::error_code ec;
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // Only a folder made here gets its permissions set; an existing one keeps its own. Errors in
    // ec are not reported here: a folder that could not be made shows up when the file is opened.
    if (!parent.empty() && !std::filesystem::exists(parent, ec)) {
        std::filesystem::create_directories(parent, ec);
        std::filesystem::permissions(parent, std::filesystem::perms::owner_all, ec);
    }
    // The addresses are personal data: a new file is the owner's only (SQLite gives its journal files
    // the same mode).
    if (const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600); fd >= 0) ::close(fd);
    sqlite3* db = nullptr;
    // No URI names: the path is a path.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // A failed open can still leave a handle, which holds the message and must be closed after
        // it is read.
        error = "cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
        sqlite3_close(db);
        return nullptr;
    }
    // From here the store owns db, so the early return below closes it too.
    std::unique_ptr<SqliteSignupStore> store(new SqliteSignupStore(db, path));
    // Set ahead of the schema so that its statements can wait for another process's lock as well.
    sqlite3_busy_timeout(db, kBusyMilliseconds);
    char* message = nullptr;
    const char* schema =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE IF NOT EXISTS signups ("
        "  email TEXT PRIMARY KEY NOT NULL,"
        "  source TEXT NOT NULL,"
        "  created_at TEXT NOT NULL)";
    if (sqlite3_exec(db, schema, nullptr, nullptr, &message) != SQLITE_OK) {
        error = "cannot prepare " + path + ": " + (message ? message : sqlite3_errmsg(db));
        sqlite3_free(message);
        return nullptr;
    }
    return store;
}

SqliteSignupStore::~SqliteSignupStore() { sqlite3_close(db); }

SignupStore::Added SqliteSignupStore::Add(const Signup& signup, std::string& error) {
    std::lock_guard lock(mutex);
    Statement s = Prepare(db,
                          "INSERT INTO signups (email, source, created_at) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (email) DO NOTHING",
                          error);
    // The statement is declared after the lock and so is finalised before the mutex is released.
    if (!s) return Added::Failed;
    if (!Bind(s.get(), 1, signup.email) || !Bind(s.get(), 2, signup.source) || !Bind(s.get(), 3, signup.createdAt)) {
        error = sqlite3_errmsg(db);
        return Added::Failed;
    }
    if (sqlite3_step(s.get()) != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return Added::Failed;
    }
    // DO NOTHING on a known address completes with 0 changes, which means Repeat; a stored row
    // counts 1.
    return sqlite3_changes(db) > 0 ? Added::New : Added::Repeat;
}

bool SqliteSignupStore::List(std::vector<Signup>& out, std::string& error) {
    std::lock_guard lock(mutex);
    Statement s = Prepare(db, "SELECT email, source, created_at FROM signups ORDER BY created_at, email", error);
    if (!s) return false;
    // After a failure in the loop, out holds the rows read so far.
    out.clear();
    int rc;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW)
        out.push_back({Column(s.get(), 0), Column(s.get(), 1), Column(s.get(), 2)});
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(db);
        return false;
    }
    return true;
}

} // namespace service
