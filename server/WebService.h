#pragma once
// The HTTP face of the service: the consent wording, the policy pages, the promotions and their
// pictures, and the mailing-list sign-up, on a cpp-httplib server. GET only; every request is logged
// as one line without its query values; requests are capped in size.
#include <httplib.h>

#include <memory>
#include <mutex>
#include <random>
#include <string>

#include "server/ServiceContent.h"
#include "server/SignupStore.h"

namespace service {

class WebService {
public:
    // Longest query value taken; the URI as a whole is capped by the library (8 KiB).
    static constexpr std::size_t kMaxValueBytes = 512;
    static constexpr std::size_t kMaxHeaderBytes = 16 * 1024;
    static constexpr std::size_t kMaxHeaderCount = 64;

    // signups may be null: sign-ups are then refused with an error reply.
    WebService(const ServiceContent& content, SignupStore* signups);

    // Binds host:port (0: any free port); the bound port, or -1.
    int Bind(const std::string& host, int port);
    // http://host:port as bound.
    const std::string& BoundUrl() const { return boundUrl; }
    // The address put in front of picture paths in promotion replies; default BoundUrl().
    void SetPublicUrl(std::string url) { publicUrl = std::move(url); }
    const std::string& PublicUrl() const { return publicUrl; }
    // Serves until Stop(); false if the server failed.
    bool Run();
    void Stop() { server.stop(); }

private:
    void Routes();
    void Promo(const httplib::Request& req, httplib::Response& res);
    void Register(const httplib::Request& req, httplib::Response& res);

    const ServiceContent& content;
    SignupStore* signups;
    httplib::Server server;
    std::string boundUrl;
    std::string publicUrl;
    std::mutex randomMutex;
    std::mt19937 random{std::random_device{}()};
};

// The log line of one request: method, path and parameter names with control and non-ASCII bytes
// escaped, values dropped, status and reply size.
std::string RequestLogLine(const httplib::Request& req, const httplib::Response& res);

} // namespace service
