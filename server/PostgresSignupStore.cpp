/*
 * Keeps sign-ups through one libpq connection. Open connects, hands the connection to the store
 * and creates the table if needed, so a caller gets either a usable store or null with an error.
 * Add and List then take the mutex, have Ready restore a dropped connection, and run one
 * statement; the lock matters because a libpq connection must not be used by two threads at once.
 */
#include "server/PostgresSignupStore.h"

#include <libpq-fe.h>

#include <memory>

namespace service {
namespace {

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

std::string Trimmed(const char* message) {
    std::string s = message ? message : "";
    while (!s.empty() && (s.back() == '\n' || s.back() == ' ')) s.pop_back();
    return s;
}

// Made once by whichever instance comes first; the lock keeps two first instances from racing.
const char* kSchema =
    "BEGIN;"
    "SELECT pg_advisory_xact_lock(7364021);"
    "CREATE TABLE IF NOT EXISTS signups ("
    "  email TEXT PRIMARY KEY NOT NULL,"
    "  source TEXT NOT NULL,"
    "  created_at TEXT NOT NULL);"
    "COMMIT;";

} // namespace

std::unique_ptr<PostgresSignupStore> PostgresSignupStore::Open(const std::string& url, std::string& error) {
    // Given before the URL, so that the URL's own values win.
    const char* keys[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"10", "novaraider-service", url.c_str(), nullptr};
    // The final 1 tells libpq to expand a connection string given as dbname, which is how the
    // whole URL can be passed there.
    pg_conn* conn = PQconnectdbParams(keys, values, 1);
    if (!conn || PQstatus(conn) != CONNECTION_OK) {
        error = "cannot connect to PostgreSQL: " + Trimmed(conn ? PQerrorMessage(conn) : "out of memory");
        // libpq wants PQfinish even after a failed connection, and it accepts null.
        PQfinish(conn);
        return nullptr;
    }
    // From here the store owns the connection, so the early return below closes it through the
    // destructor.
    std::unique_ptr<PostgresSignupStore> store(new PostgresSignupStore(conn));
    Result r(PQexec(conn, kSchema));
    // PQexec returns the result of the last statement it ran and stops at the first failure, so
    // this one check covers the whole script.
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK) {
        error = "cannot prepare the sign-up table in " + store->description + ": " + Trimmed(PQerrorMessage(conn));
        return nullptr;
    }
    return store;
}

PostgresSignupStore::PostgresSignupStore(pg_conn* conn) : conn(conn) {
    // Never the password: user, host, port and database only.
    description = std::string("PostgreSQL ") + PQuser(conn) + "@" + PQhost(conn) + ":" + PQport(conn) + "/" + PQdb(conn);
}

PostgresSignupStore::~PostgresSignupStore() { PQfinish(conn); }

// Takes no lock itself: the caller must already hold the mutex, as Add and List do.
bool PostgresSignupStore::Ready(std::string& error) {
    if (PQstatus(conn) == CONNECTION_OK) return true;
    PQreset(conn);
    if (PQstatus(conn) == CONNECTION_OK) return true;
    error = Trimmed(PQerrorMessage(conn));
    return false;
}

SignupStore::Added PostgresSignupStore::Add(const Signup& signup, std::string& error) {
    std::lock_guard lock(mutex);
    const char* params[] = {signup.email.c_str(), signup.source.c_str(), signup.createdAt.c_str()};
    // Once more after a dropped connection: the statement is safe to repeat.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (!Ready(error)) return Added::Failed;
        Result r(PQexecParams(conn,
                              "INSERT INTO signups (email, source, created_at) VALUES ($1, $2, $3) "
                              "ON CONFLICT (email) DO NOTHING",
                              3, nullptr, params, nullptr, nullptr, 0));
        if (PQresultStatus(r.get()) == PGRES_COMMAND_OK)
            return std::string(PQcmdTuples(r.get())) == "1" ? Added::New : Added::Repeat;
        error = Trimmed(PQerrorMessage(conn));
        // With the connection still up, the statement itself was refused and a repeat would not
        // help. Otherwise the loop goes round once and Ready reconnects. If the first try was
        // stored before the drop, the second finds the row and answers Repeat.
        if (PQstatus(conn) == CONNECTION_OK) break;
    }
    return Added::Failed;
}

bool PostgresSignupStore::List(std::vector<Signup>& out, std::string& error) {
    std::lock_guard lock(mutex);
    if (!Ready(error)) return false;
    Result r(PQexecParams(conn, "SELECT email, source, created_at FROM signups ORDER BY created_at, email", 0, nullptr,
                          nullptr, nullptr, nullptr, 0));
    if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) {
        error = Trimmed(PQerrorMessage(conn));
        return false;
    }
    // Cleared only after the query has succeeded, so a failure leaves the caller's list as it was.
    out.clear();
    for (int i = 0, n = PQntuples(r.get()); i < n; ++i)
        out.push_back({PQgetvalue(r.get(), i, 0), PQgetvalue(r.get(), i, 1), PQgetvalue(r.get(), i, 2)});
    return true;
}

} // namespace service
