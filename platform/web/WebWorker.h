#pragma once
// The one thread that runs every web transfer, all at once through a curl multi handle. Created on
// the first request and stopped at process exit; transfers still running then end as failures.
#include <curl/curl.h>

#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/web/WebTransfer.h"

namespace platform {

class WebWorker {
public:
    static WebWorker& Instance();

    ~WebWorker();
    WebWorker(const WebWorker&) = delete;
    WebWorker& operator=(const WebWorker&) = delete;

    // Queues a checked transfer; the worker keeps it alive until it is done.
    void Submit(std::shared_ptr<WebTransfer> transfer);
    // Makes the worker look at its transfers now (after a cancel).
    void Wake();

private:
    struct Active;

    WebWorker();
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user);
    void Run();
    void Start(std::shared_ptr<WebTransfer> transfer);
    void Complete(Active* a, CURLcode result);
    // Takes the transfer off curl and out of the active list; returns it for finishing.
    std::shared_ptr<WebTransfer> Release(Active* a);

    CURLM* multi = nullptr;
    std::mutex mutex;                                 // guards queue and stopping
    std::deque<std::shared_ptr<WebTransfer>> queue;
    bool stopping = false;
    std::vector<std::unique_ptr<Active>> active;      // worker thread only
    std::thread thread;
};

} // namespace platform
