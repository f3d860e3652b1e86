#include "SignupStores.h"

std::vector<StoreKind> AllStores() { return {StoreKind::Sqlite}; }

std::string StoreName(const testing::TestParamInfo<StoreKind>& info) {
    return info.param == StoreKind::Sqlite ? "SQLite" : "PostgreSQL";
}

std::string PostgresSkipMessage() { return "PostgreSQL is not built in"; }

ScratchDb& ScratchDb::operator=(ScratchDb&& other) noexcept {
    kind = other.kind;
    url = std::move(other.url);
    schema = std::move(other.schema);
    usable = other.usable;
    other.usable = false;
    other.schema.clear();
    return *this;
}

ScratchDb::~ScratchDb() = default;

ScratchDb ScratchDatabase(StoreKind kind) {
    ScratchDb db;
    db.kind = kind;
    db.usable = kind == StoreKind::Sqlite;
    return db;
}
