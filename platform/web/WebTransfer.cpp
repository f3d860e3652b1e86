/*
 * Publishes a transfer's outcome by writing the results first and setting done last.
 */
#include "platform/web/WebTransfer.h"

#include "platform/Log.h"

namespace platform {

void WebTransfer::Finish(int finalStatus, std::string failure, bool logFailure) {
    status = finalStatus;
    error = std::move(failure);
    if (!error.empty() && logFailure) Log::Warning("WebRequest::Get ", logUrl, " failed: ", error);
    // Copied from bytes as they are now, so a caller discards a partial body beforehand.
    text.assign(bytes.begin(), bytes.end());
    {
        std::lock_guard lock(doneMutex);
        done.store(true, std::memory_order_release);
    }
    doneSignal.notify_all();
}

} // namespace platform
