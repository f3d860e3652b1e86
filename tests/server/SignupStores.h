#pragma once
// The stores the sign-up tests run on: SQLite always, PostgreSQL when NR_TEST_POSTGRES_URL names a
// database the tests may make tables in (CI sets it; without it the PostgreSQL cases skip, except under
// CI=true, where they fail).
#include <gtest/gtest.h>

#include <string>
#include <vector>

enum class StoreKind { Sqlite, Postgres };

std::vector<StoreKind> AllStores();
std::string StoreName(const testing::TestParamInfo<StoreKind>& info);
std::string PostgresSkipMessage();

// A fresh, empty store for one test: for SQLite an empty string (the fixture's own file), for
// PostgreSQL the database URL with its own schema, dropped when it goes.
class ScratchDb {
public:
    ScratchDb() = default;
    ScratchDb(StoreKind kind, std::string url, std::string schema) : kind(kind), url(std::move(url)), schema(std::move(schema)) {}
    ScratchDb(ScratchDb&& other) noexcept { *this = std::move(other); }
    ScratchDb& operator=(ScratchDb&& other) noexcept;
    ~ScratchDb();
    // False when the store cannot be used (PostgreSQL without its URL).
    bool empty() const { return !usable; }
    // Why an unusable store is a failure rather than a skip (CI=true, or a URL that does not work).
    const std::string& Problem() const { return problem; }
    const std::string& Url() const { return url; }

private:
    friend ScratchDb ScratchDatabase(StoreKind kind);
    StoreKind kind = StoreKind::Sqlite;
    std::string url;
    std::string schema;
    bool usable = false;
    std::string problem;
};

// In SetUp: a fresh store, or the test skipped (no PostgreSQL here) or failed (it should be there).
#define NR_SCRATCH_DATABASE_OR_RETURN(db, kind)                   \
    do {                                                          \
        db = ScratchDatabase(kind);                               \
        if (!db.Problem().empty()) GTEST_FAIL() << db.Problem();  \
        if (db.empty()) GTEST_SKIP() << PostgresSkipMessage();    \
    } while (false)

ScratchDb ScratchDatabase(StoreKind kind);
