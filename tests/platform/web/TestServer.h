#pragma once
// An HTTP server on 127.0.0.1 and a free port for the web request tests, serving fixed routes;
// "/hold" answers only after Release() (or 5 s), so tests control slow replies without racing.
#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

class TestServer {
public:
    TestServer();
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    int Port() const { return port; }
    // "http://127.0.0.1:<port>" followed by path.
    std::string Url(std::string_view path) const;
    // True once a "/hold" request has arrived, waiting at most timeoutSeconds.
    bool WaitForHeldRequest(float timeoutSeconds);
    // Lets every held request answer.
    void Release();

private:
    httplib::Server server;
    std::thread thread;
    int port = 0;
    std::mutex mutex;
    std::condition_variable changed;
    int heldRequests = 0;
    bool released = false;
};
