/*
 * Runs the transfers on one thread with a curl multi handle. Submit() queues a transfer and wakes
 * the thread; Run() passes it to Start(), which configures a curl handle and adds it to active,
 * and hands finished ones to Complete(). Release() undoes Start() and returns the transfer, so
 * that it can be finished after its curl handle is gone. The mutex guards queue and stopping;
 * active belongs to the worker thread alone and needs no lock.
 */
#include "platform/web/WebWorker.h"

#include <algorithm>
#include <cassert>

#include "platform/Log.h"
#include "platform/Str.h"

namespace platform {

// What one running transfer needs. curl holds raw pointers to this object and its errorBuffer, so
// its address must not change while the handle lives. It has no destructor: Release(), or Start()
// on failure, frees the curl members.
struct WebWorker::Active {
    std::shared_ptr<WebTransfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool oversized = false;
};

namespace {

constexpr long kMaxRedirects = 5;
constexpr int kIdlePollMs = 1000;

} // namespace

WebWorker& WebWorker::Instance() {
    static WebWorker worker;
    return worker;
}

WebWorker::WebWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi = curl_multi_init();
    if (!multi) {
        Log::Error("WebWorker: curl could not be started; every web request will fail");
        return;
    }
    // Started only once multi exists, because Run() uses it unchecked.
    thread = std::thread([this] { Run(); });
}

// The order matters: set the flag, wake the thread out of its poll, join it, and only then free
// the multi handle it was using.
WebWorker::~WebWorker() {
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    if (multi) curl_multi_wakeup(multi);
    if (thread.joinable()) thread.join();
    if (multi) curl_multi_cleanup(multi);
    curl_global_cleanup();
}

void WebWorker::Submit(std::shared_ptr<WebTransfer> transfer) {
    bool queued = false;
    {
        std::lock_guard lock(mutex);
        // Tested under the lock that guards stopping, so nothing can enter the queue after Run()
        // has emptied it for the last time.
        if (multi && !stopping) {
            queue.push_back(transfer);
            queued = true;
        }
    }
    if (queued) {
        curl_multi_wakeup(multi);
    } else {
        transfer->Finish(0, "web worker not running");
    }
}

// Needs no lock, since curl allows this call from any thread. A wake-up sent while the worker is
// busy ends its next poll at once, so it is not lost.
void WebWorker::Wake() {
    if (multi) curl_multi_wakeup(multi);
}

void WebWorker::Run() {
    for (;;) {
        std::deque<std::shared_ptr<WebTransfer>> incoming;
        {
            std::lock_guard lock(mutex);
            if (stopping) break;
            // Taking the whole queue in one swap keeps the lock short; Start() then runs without
            // holding up Submit().
            incoming.swap(queue);
        }
        for (auto& t : incoming) Start(std::move(t));

        for (std::size_t i = 0; i < active.size();) {
            if (!active[i]->transfer->cancelled.load(std::memory_order_acquire)) {
                ++i;
                continue;
            }
            long code = 0;
            curl_easy_getinfo(active[i]->easy, CURLINFO_RESPONSE_CODE, &code);
            // Release() erases entry i and the next one moves into its place, so i stays: after
            // index 1 of three goes, the old index 2 is at 1.
            std::shared_ptr<WebTransfer> t = Release(active[i].get());
            t->bytes.clear();
            t->Finish(static_cast<int>(code), "cancelled", false);
        }

        int running = 0;
        // Does not wait for the network. OnBody() is called from inside it, on this thread.
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            // Copied now because msg is no longer valid once Complete() removes the handle.
            const CURLcode result = msg->data.result;
            Active* a = nullptr;
            curl_easy_getinfo(easy, CURLINFO_PRIVATE, &a);
            assert(a && "WebWorker: finished curl handle without its transfer");
            if (a) Complete(a, result);
        }
        // Sleeps until a socket is ready, a curl timer is due, a wake-up comes or kIdlePollMs
        // passes.
        curl_multi_poll(multi, nullptr, 0, kIdlePollMs, nullptr);
    }

    // Shutting down: nobody will wait for these any more, but they must not look successful.
    while (!active.empty()) Release(active.back().get())->Finish(0, "web worker stopped", false);
    // These were submitted after the last swap and never reached Start().
    std::lock_guard lock(mutex);
    for (auto& t : queue) t->Finish(0, "web worker stopped", false);
    queue.clear();
}

void WebWorker::Start(std::shared_ptr<WebTransfer> transfer) {
    // Cancelled while still queued: no curl handle is made and status stays 0.
    if (transfer->cancelled.load(std::memory_order_acquire)) {
        transfer->Finish(0, "cancelled", false);
        return;
    }
    auto a = std::make_unique<Active>();
    a->transfer = std::move(transfer);
    WebTransfer& t = *a->transfer;
    a->easy = curl_easy_init();
    if (!a->easy) {
        t.Finish(0, "could not create a transfer");
        return;
    }
    for (const auto& [name, value] : t.headers) {
        // "Name;" is curl's way of sending a header with an empty value.
        const std::string line = value.empty() ? name + ";" : name + ": " + value;
        curl_slist* grown = curl_slist_append(a->headerList, line.c_str());
        if (grown) a->headerList = grown;
    }

    CURL* e = a->easy;
    // The fraction is cut off: 0.0005 s gives 0, which curl reads as no time-out, hence the
    // minimum of 1 below.
    const long timeoutMs = static_cast<long>(t.timeoutSeconds * 1000.0f);
    bool ok = true;
    // Gathers the results so that one test covers them all: a transfer whose limits or protocol
    // rules could not be set must not start.
    auto set = [&ok](CURLcode rc) { ok = ok && rc == CURLE_OK; };
    set(curl_easy_setopt(e, CURLOPT_URL, t.sendUrl.c_str()));
    set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
    set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https"));
    set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L));
    set(curl_easy_setopt(e, CURLOPT_MAXREDIRS, kMaxRedirects));
    set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, std::max(1L, timeoutMs)));
    set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));
    set(curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "")); // the size cap applies to the decoded body
    set(curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.maxBytes)));
    set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody));
    set(curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get()));
    set(curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->errorBuffer));
    set(curl_easy_setopt(e, CURLOPT_PRIVATE, a.get()));
    // curl does not copy the list, so it has to outlive the handle.
    if (a->headerList) set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, a->headerList));
    // Not in active yet, so the curl parts are freed by hand here instead of through Release().
    if (!ok || curl_multi_add_handle(multi, e) != CURLM_OK) {
        curl_easy_cleanup(e);
        curl_slist_free_all(a->headerList);
        t.Finish(0, "could not set up the transfer");
        return;
    }
    active.push_back(std::move(a));
}

void WebWorker::Complete(Active* a, CURLcode result) {
    long code = 0;
    curl_easy_getinfo(a->easy, CURLINFO_RESPONSE_CODE, &code);
    const char* type = nullptr; // owned by the handle: copied before Release
    curl_easy_getinfo(a->easy, CURLINFO_CONTENT_TYPE, &type);
    std::string contentType = type ? type : "";
    // curl stops by itself when the announced length is too large; otherwise OnBody() sets the
    // flag. It is tested first below, because curl reports OnBody()'s stop only as a write error.
    const bool oversized = a->oversized || result == CURLE_FILESIZE_EXCEEDED;
    // Copied before Release(), which destroys the buffer along with a. The general text serves
    // when curl left no details.
    const std::string curlError = a->errorBuffer[0] ? std::string(a->errorBuffer) : curl_easy_strerror(result);

    std::shared_ptr<WebTransfer> t = Release(a);
    t->contentType = std::move(contentType);
    std::string failure;
    if (oversized) {
        failure = Str("reply larger than ", t->maxBytes, " bytes");
    } else if (result != CURLE_OK) {
        failure = curlError;
    } else if (code < 200 || code > 299) {
        // Redirects are followed, so this is normally the last reply's status. A 404 that arrived
        // whole fails here but keeps its body.
        failure = Str("HTTP ", code);
    }
    // A transport failure leaves at most part of a body, which must not pass for the reply.
    if (oversized || result != CURLE_OK) t->bytes.clear();
    t->Finish(static_cast<int>(code), std::move(failure));
}

// The handle goes before the header list it points to, and the transfer is moved out before erase
// destroys a. Callers must not use a afterwards.
std::shared_ptr<WebTransfer> WebWorker::Release(Active* a) {
    curl_multi_remove_handle(multi, a->easy);
    curl_easy_cleanup(a->easy);
    curl_slist_free_all(a->headerList);
    std::shared_ptr<WebTransfer> t = std::move(a->transfer);
    auto it = std::find_if(active.begin(), active.end(), [a](const auto& p) { return p.get() == a; });
    if (it != active.end()) active.erase(it);
    return t;
}

std::size_t WebWorker::OnBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto* a = static_cast<Active*>(user);
    const std::size_t n = size * count;
    auto& bytes = a->transfer->bytes;
    // Subtracting avoids an overflow in the sum, and cannot go below zero because only blocks that
    // fit are added. With a cap of 100 and 90 stored, 10 more bytes pass and 11 do not.
    if (n > a->transfer->maxBytes - bytes.size()) {
        a->oversized = true;
        return 0; // curl ends the transfer with a write error
    }
    bytes.insert(bytes.end(), data, data + n);
    return n;
}

} // namespace platform
