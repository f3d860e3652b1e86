#pragma once
// A local HTTP server on 127.0.0.1 and a free port that stands in for the maker's service in the
// consent tests: "/gdpr/cst.xml" answers with the status and body the test sets and remembers the
// request's headers; "/hold" answers only after 5 s or when the server stops, so a 2 s time-out runs out.
#include <httplib.h>

#include <condition_variable>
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
    std::condition_variable stopping;
    bool stopped = false;
    int status = 200;
    std::string body;
    httplib::Headers lastHeaders;
    int requests = 0;
};
