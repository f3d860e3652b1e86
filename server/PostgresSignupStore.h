#pragma once
// Sign-ups in a PostgreSQL table, so that several stateless instances share one list. One connection
// an instance, guarded by a mutex and opened again when it drops.
#include <mutex>
#include <string>

#include "server/SignupStore.h"

struct pg_conn;

namespace service {

class PostgresSignupStore final : public SignupStore {
public:
    static std::unique_ptr<PostgresSignupStore> Open(const std::string& url, std::string& error);
    ~PostgresSignupStore() override;

    Added Add(const Signup& signup, std::string& error) override;
    bool List(std::vector<Signup>& out, std::string& error) override;
    std::string Describe() const override { return description; }

private:
    explicit PostgresSignupStore(pg_conn* conn);
    // The connection, reset when it has dropped; false and error when it stays down.
    bool Ready(std::string& error);

    std::mutex mutex;
    pg_conn* conn;
    std::string description;
};

} // namespace service
