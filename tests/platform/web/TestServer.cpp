/*
 * Runs an HTTP server on its own thread, with routes that echo headers, send sized or chunked
 * bodies, redirect or hold a reply back. The constructor registers the routes, binds a port and
 * returns once the server is listening, so a test can send requests straight away. Held requests
 * and the test meet through one mutex and one condition variable.
 */
#include "TestServer.h"

#include <chrono>
#include <cstdlib>

namespace {
// The length is given because the bytes include zeros, at which a plain C string would end.
const std::string kPicture("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
}

TestServer::TestServer() {
    // One request a connection: a kept-alive connection would hold stop() up for its time-out.
    server.set_keep_alive_max_count(1);
    server.Get("/echo", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content("X-Test=" + req.get_header_value("X-Test") + "\nUser-Agent=" +
                            req.get_header_value("User-Agent") + "\nAccept=" + req.get_header_value("Accept"),
                        "text/plain");
    });
    server.Get("/picture", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(kPicture, "image/png");
    });
    server.Get(R"(/status/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.status = std::atoi(req.matches[1].str().c_str());
        // Status 204 means no content, so that reply must go without a body.
        if (res.status != 204) res.set_content("body of " + req.matches[1].str(), "text/plain");
    });
    server.Get(R"(/bytes/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        res.set_content(std::string(std::stoul(req.matches[1].str()), 'x'), "application/octet-stream");
    });
    server.Get(R"(/chunked/(\d+))", [](const httplib::Request& req, httplib::Response& res) {
        const std::size_t total = std::stoul(req.matches[1].str());
        res.set_chunked_content_provider("application/octet-stream",
                                         [total](std::size_t offset, httplib::DataSink& sink) {
                                             // For a total of 250 the calls send 100, 100 and 50
                                             // bytes, then finish; the client is not told the
                                             // length beforehand.
                                             if (offset < total) {
                                                 const std::string part(std::min<std::size_t>(100, total - offset), 'x');
                                                 sink.write(part.data(), part.size());
                                             } else {
                                                 sink.done();
                                             }
                                             return true;
                                         });
    });
    server.Get("/redirect", [](const httplib::Request& req, httplib::Response& res) {
        res.set_redirect(req.get_param_value("to"));
    });
    server.Get("/loop", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/loop"); });
    server.Get("/hold", [this](const httplib::Request&, httplib::Response& res) {
        std::unique_lock lock(mutex);
        // The count does not go down again, so WaitForHeldRequest also succeeds for a request that
        // came before it was called.
        ++heldRequests;
        changed.notify_all();
        changed.wait_for(lock, std::chrono::seconds(5), [this] { return released; });
        res.set_content("held reply", "text/plain");
    });
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    // stop() does nothing to a server that is not listening yet, and the join would then hang.
    while (!server.is_running()) std::this_thread::yield();
}

TestServer::~TestServer() {
    // Must come first: a handler still waiting in "/hold" would delay the join until its 5 s ran
    // out.
    Release();
    server.stop();
    thread.join();
}

std::string TestServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

bool TestServer::WaitForHeldRequest(float timeoutSeconds) {
    std::unique_lock lock(mutex);
    return changed.wait_for(lock, std::chrono::duration<float>(timeoutSeconds), [this] { return heldRequests > 0; });
}

void TestServer::Release() {
    {
        std::lock_guard lock(mutex);
        // Set under the mutex so that a handler about to wait cannot miss it. It stays set, so
        // later "/hold" requests answer at once.
        released = true;
    }
    changed.notify_all();
}
