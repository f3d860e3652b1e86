#pragma once
// The command line of novaraider-service.
#include <optional>
#include <string>

namespace service {

struct ServiceOptions {
    std::string host = "127.0.0.1";
    int port = 8480; // 0: any free port
    std::string dataDir;   // empty: the data folder beside the executable
    std::string database;  // empty: the default SQLite file
    std::string publicUrl; // empty: http://host:port
    bool listSignups = false;
};

// Parses argv; the exit code to stop with (0 after --help, 2 on a bad option), or none to run.
std::optional<int> ParseServiceOptions(int argc, char** argv, ServiceOptions& out);

// $XDG_DATA_HOME/novaraider-service/signups.sqlite, else ~/.local/share/..., else ./signups.sqlite.
std::string DefaultDatabase();

} // namespace service
