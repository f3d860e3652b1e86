#pragma once
// Where mailing-list sign-ups are kept: one row an address. Every statement is parameterised; the
// address and source arrive already checked. Safe to call from the server's worker threads.
#include <memory>
#include <string>
#include <vector>

namespace service {

struct Signup {
    std::string email;
    std::string source;
    std::string createdAt; // UTC, "YYYY-MM-DDTHH:MM:SSZ"
};

class SignupStore {
public:
    enum class Added { New, Repeat, Failed };

    virtual ~SignupStore() = default;
    // Stores the address unless it is there already (a repeat keeps its first row). On Failed, error
    // says why (without the address).
    virtual Added Add(const Signup& signup, std::string& error) = 0;
    // Every row, oldest first. False and error on failure.
    virtual bool List(std::vector<Signup>& out, std::string& error) = 0;
    // Where the rows are, for log lines (no password).
    virtual std::string Describe() const = 0;
};

// "postgresql://..." or "postgres://..." opens PostgreSQL; anything else is the path of a SQLite file
// (its folder is created). Null and error when it cannot be opened or its table made.
std::unique_ptr<SignupStore> OpenSignupStore(const std::string& database, std::string& error);

// The current time in the form of Signup::createdAt.
std::string UtcNow();

} // namespace service
