/*
 * Turns the command line into ServiceOptions and works out where sign-ups go by default. Parsing
 * writes straight into the caller's struct, so an option that is not given keeps the value it had
 * there. The public address is checked afterwards, once its trailing slashes are gone.
 */
#include "server/ServiceOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

namespace service {

std::optional<int> ParseServiceOptions(int argc, char** argv, ServiceOptions& o) {
    CLI::App app{"Nova Raider's web service: consent wording, policy pages, promotions and mailing-list sign-ups",
                 "novaraider-service"};
    app.add_option("--host", o.host, "Listen on this address (default 127.0.0.1: this machine only)");
    // The range is tested during parse, so 65536 ends in the ParseError branch below with exit
    // code 2.
    app.add_option("--port", o.port, "Listen on this port; 0 picks a free one (default 8480)")
        ->check(CLI::Range(0, 65535));
    app.add_option("--data", o.dataDir, "Serve the content of this folder (default: data/ beside the executable)");
    app.add_option("--database", o.database,
                   "Keep sign-ups here: a SQLite file, or postgresql://... (default: " + DefaultDatabase() + ")");
    app.add_option("--public-url", o.publicUrl,
                   "The address clients reach this service at, for the picture links (default http://host:port)");
    app.add_flag("--list-signups", o.listSignups, "Print the stored sign-ups and exit");
    try {
        // CallForHelp derives from ParseError, so its catch has to come first or --help would end
        // as a bad option.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        std::cerr << "novaraider-service: " << e.what() << "\nRun with --help for the options.\n";
        return 2;
    }
    while (!o.publicUrl.empty() && o.publicUrl.back() == '/') o.publicUrl.pop_back();
    // It goes into every promotion reply: one line, no field separator, a scheme the game fetches.
    if (!o.publicUrl.empty()) {
        bool usable = (o.publicUrl.rfind("http://", 0) == 0 || o.publicUrl.rfind("https://", 0) == 0) &&
                      o.publicUrl.find("[-]") == std::string::npos && o.publicUrl.find_first_of("?#") == std::string::npos;
        // Unsigned, so that bytes from 0x80 up compare as large values and are refused.
        for (unsigned char c : o.publicUrl) usable = usable && c > 0x20 && c < 0x7f;
        if (!usable) {
            std::cerr << "novaraider-service: --public-url must be an http or https address without query\n";
            return 2;
        }
    }
    return std::nullopt;
}

std::string DefaultDatabase() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::string dir;
    // A relative XDG_DATA_HOME is passed over for HOME. With /srv/d the result is
    // /srv/d/novaraider-service/signups.sqlite.
    if (xdg && *xdg == '/') dir = xdg;
    else if (home && *home) dir = std::string(home) + "/.local/share";
    else return "signups.sqlite";
    return dir + "/novaraider-service/signups.sqlite";
}

} // namespace service
