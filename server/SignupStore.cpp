/*
 * Picks the sign-up store from the form of the database name and stamps rows with the time. Only a
 * prefix at the very start selects PostgreSQL.
 */
#include "server/SignupStore.h"

#include <chrono>
#include <ctime>

#include "server/PostgresSignupStore.h"
#include "server/SqliteSignupStore.h"

namespace service {

std::unique_ptr<SignupStore> OpenSignupStore(const std::string& database, std::string& error) {
    if (database.empty()) {
        error = "no database given";
        return nullptr;
    }
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0)
        return PostgresSignupStore::Open(database, error);
    return SqliteSignupStore::Open(database, error);
}

std::string UtcNow() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buf[32];
    // Fixed width, most significant part first: sorting these texts sorts by time, which the
    // SQLite List relies on.
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return buf;
}

} // namespace service
