/*
 * Answers one path from a thread of its own with whatever Serve() last set; the mutex guards
 * status, body, headers and count, which the test thread shares with the handler.
 */
#include "ConsentServer.h"

ConsentServer::ConsentServer() {
    server.set_keep_alive_max_count(1);
    server.Get("/gdpr/cst.xml", [this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        ++requests;
        lastHeaders = req.headers;
        res.status = status;
        res.set_content(body, "text/xml");
    });
    // Binding happens before the thread starts, so the port is known to Url() and connections have
    // somewhere to arrive.
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
}

ConsentServer::~ConsentServer() {
    // Stopping ends the listen loop; without it the join would wait forever.
    server.stop();
    thread.join();
}

std::string ConsentServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

void ConsentServer::Serve(int s, std::string b) {
    std::lock_guard lock(mutex);
    status = s;
    body = std::move(b);
}

std::string ConsentServer::LastHeader(const std::string& name) {
    std::lock_guard lock(mutex);
    auto it = lastHeaders.find(name);
    return it == lastHeaders.end() ? std::string() : it->second;
}

int ConsentServer::Requests() {
    std::lock_guard lock(mutex);
    return requests;
}
