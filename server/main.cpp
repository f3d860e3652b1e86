// novaraider-service: see ServiceOptions.cpp for the options and README.md ("Web service").
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <thread>

#include "server/ServiceContent.h"
#include "server/ServiceOptions.h"
#include "server/SignupStore.h"
#include "server/WebService.h"

using namespace service;

namespace {

std::filesystem::path ExecutableDir() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::current_path() : exe.parent_path();
}

int ListSignups(SignupStore& store) {
    std::vector<Signup> rows;
    std::string error;
    if (!store.List(rows, error)) {
        std::cerr << "novaraider-service: cannot list the sign-ups: " << error << "\n";
        return 1;
    }
    for (const Signup& s : rows) std::cout << s.email << "\t" << s.source << "\t" << s.createdAt << "\n";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    ServiceOptions options;
    if (auto code = ParseServiceOptions(argc, argv, options)) return *code;

    const std::string database = options.database.empty() ? DefaultDatabase() : options.database;
    std::string error;
    std::unique_ptr<SignupStore> store = OpenSignupStore(database, error);
    if (!store) {
        std::cerr << "novaraider-service: " << error << "\n";
        return 1;
    }
    if (options.listSignups) return ListSignups(*store);

    ServiceContent content;
    const std::filesystem::path data = options.dataDir.empty() ? ExecutableDir() / "data" : std::filesystem::path(options.dataDir);
    if (!content.Load(data, error)) {
        std::cerr << "novaraider-service: " << error << "\n";
        return 1;
    }

    // The stop signals go to one thread that waits for them; every other thread (the server's
    // workers, made after this) has them blocked, so nothing is done inside a signal handler.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    WebService web(content, store.get());
    if (!options.publicUrl.empty()) web.SetPublicUrl(options.publicUrl);
    const int port = web.Bind(options.host, options.port);
    if (port < 0) {
        std::cerr << "novaraider-service: cannot listen on " << options.host << " port " << options.port << "\n";
        return 1;
    }

    std::thread waiter([&web, stopSignals] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        std::fprintf(stderr, "novaraider-service: signal %d: stopping\n", sig);
        web.Stop();
    });
    std::fprintf(stderr, "novaraider-service: data %s, sign-ups in %s, %zu promotions\n", data.c_str(),
                 store->Describe().c_str(), content.Promotions().Size());
    // Scripts and tests read the port from this line.
    std::printf("novaraider-service: listening on %s\n", web.BoundUrl().c_str());
    std::fflush(stdout);
    const bool ok = web.Run();
    if (!ok) {
        // The server ended by itself: wake the waiter so that it can be joined.
        pthread_kill(waiter.native_handle(), SIGTERM);
    }
    waiter.join();
    std::fprintf(stderr, "novaraider-service: stopped\n");
    return ok ? 0 : 1;
}
