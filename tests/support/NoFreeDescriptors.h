#pragma once
// For tests of what a read or write does when the process has no file descriptor left.
#include <sys/resource.h>
#include <unistd.h>

#include "platform/Log.h"

namespace testing_support {

// Until it goes, no file can be opened: the process is out of descriptors, as a busy game can be.
class NoFreeDescriptors {
public:
    NoFreeDescriptors() {
        // The sanitizer checks a type the first time it meets it with a descriptor of its own: let it
        // meet the log's before they run out.
        platform::Log::Info("running out of file descriptors");
        getrlimit(RLIMIT_NOFILE, &saved);
        int lowestFree = ::dup(0);
        ::close(lowestFree);
        rlimit low = saved;
        low.rlim_cur = static_cast<rlim_t>(lowestFree);
        setrlimit(RLIMIT_NOFILE, &low);
    }
    ~NoFreeDescriptors() { setrlimit(RLIMIT_NOFILE, &saved); }

private:
    rlimit saved{};
};

} // namespace testing_support
