#pragma once
// The state of one GET shared by its WebRequest (main thread) and the web worker. Inputs are fixed
// before the worker sees it; the results are written only by whoever finishes it, before done is
// set (release), and read only after done is seen (acquire).
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/web/WebRequest.h"

namespace platform {

struct WebTransfer {
    // Inputs.
    std::string url;        // as given
    std::string sendUrl;    // normalized, checked http/https
    std::string logUrl;     // scheme, host and path only
    WebRequest::Headers headers;
    float timeoutSeconds = WebRequest::kDefaultTimeoutSeconds;
    std::size_t maxBytes = WebRequest::kDefaultMaxBytes;

    // Results.
    int status = 0;
    std::string error;
    std::vector<std::uint8_t> bytes;
    std::string text;
    std::string contentType;

    std::atomic<bool> cancelled{false};
    std::atomic<bool> done{false};
    // Only for WaitForTesting.
    std::mutex doneMutex;
    std::condition_variable doneSignal;

    // Sets the outcome (empty failure: success), logs a failure unless told not to (a cancel is
    // no fault) and marks the transfer done. Called once, by its finisher.
    void Finish(int finalStatus, std::string failure, bool logFailure = true);
};

} // namespace platform
