/*
 * Starts GETs and gives the caller a handle on the outcome. Get() fills a WebTransfer, checks it,
 * and either finishes it on the spot or submits it to the WebWorker; Refused() makes one that is
 * finished from the start. Handle and worker share the transfer, and its done flag divides their
 * access: the finisher writes results before it is set, the accessors read them after.
 */
#include "platform/web/WebRequest.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <string_view>

#include "platform/Log.h"
#include "platform/web/Url.h"
#include "platform/web/WebTransfer.h"
#include "platform/web/WebWorker.h"

namespace platform {
namespace {

// Also keeps the worker's milliseconds small: 3600 s is 3,600,000, which fits a 32-bit long.
constexpr float kMaxTimeoutSeconds = 3600.0f;

// RFC 9110 token characters: anything else in a header name could split or bend the request.
bool IsHeaderName(std::string_view name) {
    if (name.empty()) return false;
    for (unsigned char c : name) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (!alnum && std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

bool IsHeaderValue(std::string_view value) {
    // CR or LF would start a new header line and NUL would cut the C string given to curl. The
    // length 3 is needed because the literal itself contains a NUL.
    return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos;
}

// What the accessors read when asked too early in a build without asserts. The non-empty error
// makes Succeeded() false.
const WebTransfer& NotDone() {
    static const WebTransfer* pending = [] {
        auto* t = new WebTransfer; // lives for the process
        t->error = "not done yet";
        return t;
    }();
    return *pending;
}

} // namespace

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Headers headers, float timeoutSeconds,
                                            std::size_t maxBytes) {
    auto t = std::make_shared<WebTransfer>();
    t->url = std::move(url);
    t->logUrl = UrlForLog(t->url);
    t->headers = std::move(headers);
    t->maxBytes = maxBytes;
    // Negating the comparison catches NaN as well as zero and negative values; infinity needs the
    // second test.
    if (!(timeoutSeconds > 0.0f) || !std::isfinite(timeoutSeconds)) {
        Log::Warning("WebRequest::Get ", t->logUrl, " time-out ", timeoutSeconds, " is not usable, using ",
                     kDefaultTimeoutSeconds);
        timeoutSeconds = kDefaultTimeoutSeconds;
    }
    t->timeoutSeconds = std::min(timeoutSeconds, kMaxTimeoutSeconds);
    // Made before the checks because a refusal returns it too. The constructor is private, which
    // rules out make_shared.
    std::shared_ptr<WebRequest> request(new WebRequest(t));

    std::string why;
    if (!IsWebUrl(t->url, t->sendUrl, why)) {
        t->Finish(0, why);
        return request;
    }
    for (const auto& [name, value] : t->headers) {
        if (!IsHeaderName(name) || !IsHeaderValue(value)) {
            t->Finish(0, "request header refused (bad name, or CR, LF or NUL in its value)");
            return request;
        }
    }
    // From here on the worker thread may read and finish the transfer, so nothing may change it on
    // this side.
    WebWorker::Instance().Submit(std::move(t));
    return request;
}

std::shared_ptr<WebRequest> WebRequest::Refused(std::string what, std::string why) {
    auto t = std::make_shared<WebTransfer>();
    // A bare path such as "/news" does not parse as an absolute URL and is kept as given; a full
    // URL loses its query.
    t->logUrl = UrlForLog(what) == "(malformed url)" ? what : UrlForLog(what);
    for (char& c : t->logUrl)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    t->url = std::move(what);
    std::shared_ptr<WebRequest> request(new WebRequest(t));
    // An empty error would mean success, so an empty reason is replaced.
    t->Finish(0, why.empty() ? std::string("refused") : std::move(why));
    return request;
}

WebRequest::WebRequest(std::shared_ptr<WebTransfer> t) : transfer(std::move(t)) {}

WebRequest::~WebRequest() {
    // The worker holds the transfer, not this object, so dropping it mid-flight is safe; cancel
    // so that nobody's bandwidth goes to a reply no one will read.
    Cancel();
}

bool WebRequest::IsDone() const { return transfer->done.load(std::memory_order_acquire); }

const WebTransfer& WebRequest::Result() const {
    if (!IsDone()) {
        assert(false && "WebRequest: result read before IsDone()");
        return NotDone();
    }
    return *transfer;
}

bool WebRequest::Succeeded() const { return Result().error.empty(); }
int WebRequest::Status() const { return Result().status; }
const std::string& WebRequest::Error() const { return Result().error; }
const std::string& WebRequest::Text() const { return Result().text; }
const std::vector<std::uint8_t>& WebRequest::Bytes() const { return Result().bytes; }
const std::string& WebRequest::ContentType() const { return Result().contentType; }
// An input, fixed before the request is handed out, so it can be read before the request is done.
const std::string& WebRequest::Url() const { return transfer->url; }

// Only asks: the worker sees the flag and finishes the transfer. If the transfer completes between
// the check and the store, its result stands.
void WebRequest::Cancel() {
    if (IsDone()) return;
    transfer->cancelled.store(true, std::memory_order_release);
    WebWorker::Instance().Wake();
}

bool WebRequest::WaitForTesting(float timeoutSeconds) const {
    // Finish() sets done under this mutex, so the signal cannot fall between the test and the
    // sleep.
    std::unique_lock lock(transfer->doneMutex);
    return transfer->doneSignal.wait_for(lock, std::chrono::duration<float>(timeoutSeconds), [this] {
        return transfer->done.load(std::memory_order_acquire);
    });
}

} // namespace platform
