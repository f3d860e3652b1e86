#include "SignupStores.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>

namespace {

const char* kUrlVariable = "NR_TEST_POSTGRES_URL";

std::string PostgresUrl() {
    const char* url = std::getenv(kUrlVariable);
    return url ? url : "";
}

bool UnderCi() {
    const char* ci = std::getenv("CI");
    return ci && std::string(ci) == "true";
}

// One statement on its own connection; the error text, empty on success.
std::string Exec(const std::string& url, const std::string& sql) {
    PGconn* conn = PQconnectdb(url.c_str());
    std::string error;
    if (PQstatus(conn) != CONNECTION_OK) {
        error = PQerrorMessage(conn);
    } else {
        PGresult* r = PQexec(conn, sql.c_str());
        if (PQresultStatus(r) != PGRES_COMMAND_OK) error = PQerrorMessage(conn);
        PQclear(r);
    }
    PQfinish(conn);
    return error;
}

} // namespace

std::vector<StoreKind> AllStores() { return {StoreKind::Sqlite, StoreKind::Postgres}; }

std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

std::string PostgresSkipMessage() {
    return std::string("PostgreSQL cases skipped: set ") + kUrlVariable +
           " to a database the tests may make schemas in (e.g. postgresql://user:password@127.0.0.1/db)";
}

ScratchDb& ScratchDb::operator=(ScratchDb&& other) noexcept {
    kind = other.kind;
    url = std::move(other.url);
    schema = std::move(other.schema);
    usable = other.usable;
    problem = std::move(other.problem);
    other.usable = false;
    other.schema.clear();
    return *this;
}

ScratchDb::~ScratchDb() {
    if (kind == StoreKind::Postgres && !schema.empty()) Exec(PostgresUrl(), "DROP SCHEMA IF EXISTS " + schema + " CASCADE");
}

// Each test gets a schema of its own on the one database, named after the process, and the service
// reaches it through the URL's search_path: tests run in parallel processes.
ScratchDb ScratchDatabase(StoreKind kind) {
    ScratchDb db;
    db.kind = kind;
    if (kind == StoreKind::Sqlite) {
        db.usable = true;
        return db;
    }
    const std::string base = PostgresUrl();
    if (base.empty()) {
        if (UnderCi()) db.problem = std::string("CI=true but ") + kUrlVariable + " is not set: the PostgreSQL store goes untested";
        return db;
    }
    static std::atomic<int> counter{0};
    db.schema = "nrtest_" + std::to_string(getpid()) + "_" + std::to_string(counter++);
    const std::string error = Exec(base, "DROP SCHEMA IF EXISTS " + db.schema + " CASCADE; CREATE SCHEMA " + db.schema);
    if (!error.empty()) {
        db.problem = std::string("cannot make a schema in ") + kUrlVariable + ": " + error;
        db.schema.clear();
        return db;
    }
    db.url = base + (base.find('?') == std::string::npos ? "?" : "&") + "options=-csearch_path%3D" + db.schema;
    db.usable = true;
    return db;
}
