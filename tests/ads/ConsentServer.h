#pragma once
// A local HTTP server on 127.0.0.1 and a free port for the replies the maker's service never gives (bad
// documents, an error status): "/gdpr/cst.xml" answers with the status and body the test sets and
// remembers the request's headers.
#include <httplib.h>

#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class ConsentServer {
public:
    ConsentServer();
    ~ConsentServer();
    ConsentServer(const ConsentServer&) = delete;
    ConsentServer& operator=(const ConsentServer&) = delete;

    std::string Url(std::string_view path) const;
    void Serve(int status, std::string body);
    std::string LastHeader(const std::string& name);
    int Requests();

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    int status = 200;
    std::string body;
    httplib::Headers lastHeaders;
    int requests = 0;
};
