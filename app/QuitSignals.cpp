/*
 * The handler only stores the signal's number, which the frame loop polls. The previous handlers
 * sit in one file-wide array, so only one object may live at a time: a second would save this
 * handler as the previous one.
 */
#include "app/QuitSignals.h"

#include <csignal>
#include <iterator>

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
volatile std::sig_atomic_t received = 0;
struct sigaction previous[sizeof kSignals / sizeof kSignals[0]];

void OnSignal(int sig) { received = sig; }

} // namespace

QuitSignals::QuitSignals() {
    received = 0;
    struct sigaction sa {};
    sa.sa_handler = OnSignal;
    sigemptyset(&sa.sa_mask);
    // Lets interrupted system calls resume where they can instead of failing with EINTR.
    sa.sa_flags = SA_RESTART;
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &sa, &previous[i]);
}

QuitSignals::~QuitSignals() {
    for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &previous[i], nullptr);
}

int QuitSignals::Received() { return received; }
