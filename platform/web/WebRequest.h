#pragma once
// One HTTP(S) GET, run on the shared web worker thread; start it with Get(), poll IsDone() once a
// frame on the main thread, then read the result. Only http and https, also on redirects (at most
// 5); the reply is capped in size. Dropping the last reference to an unfinished request cancels it.
// Pictures come back as raw bytes plus ContentType(); decoding them is the graphics backend's job.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace platform {

struct WebTransfer;

class WebRequest {
public:
    // Request headers in order, as name and value; a name or value with CR, LF or NUL is refused.
    using Headers = std::vector<std::pair<std::string, std::string>>;

    static constexpr std::size_t kDefaultMaxBytes = std::size_t{8} << 20;
    static constexpr float kDefaultTimeoutSeconds = 10.0f;

    // Starts a GET of url. The time-out (seconds, > 0) covers the whole transfer including
    // redirects. A URL or header that is refused is a request that is done and failed at once,
    // without any network. Never returns null.
    static std::shared_ptr<WebRequest> Get(std::string url, Headers headers = {},
                                           float timeoutSeconds = kDefaultTimeoutSeconds,
                                           std::size_t maxBytes = kDefaultMaxBytes);

    // A request that is done and failed with this error without any network, logged like any
    // failure; what stands for the URL in the log line is given (a path, a name), never a query.
    static std::shared_ptr<WebRequest> Refused(std::string what, std::string why);

    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    // Safe from any thread. Once true the results below are fixed; reading them earlier asserts.
    bool IsDone() const;

    // A 2xx reply that arrived whole. Every other outcome (transport error, time-out, refused URL,
    // oversized reply, cancel, any non-2xx status) is a failure with a non-empty Error().
    bool Succeeded() const;
    // The last HTTP status received, 0 if none arrived.
    int Status() const;
    const std::string& Error() const;
    // The reply body; kept for HTTP error statuses, empty after a transport failure.
    const std::string& Text() const;
    const std::vector<std::uint8_t>& Bytes() const;
    // The reply's Content-Type header as sent, or empty.
    const std::string& ContentType() const;
    // The URL as given to Get().
    const std::string& Url() const;

    // Stops the transfer; it ends as a failure with Error() "cancelled" shortly after. No effect
    // once done.
    void Cancel();

    // Blocks until done or until timeoutSeconds pass; true if done. Tests and tools only: the game
    // never blocks its main thread on the network.
    bool WaitForTesting(float timeoutSeconds) const;

private:
    explicit WebRequest(std::shared_ptr<WebTransfer> transfer);
    const WebTransfer& Result() const;

    std::shared_ptr<WebTransfer> transfer;
};

} // namespace platform
