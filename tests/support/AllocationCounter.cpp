#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

// In a file of their own, so that the compiler cannot fold the replacement operators into the callers
// and misread the malloc/free pairs.
namespace {
std::atomic<bool> countingAll{false};
thread_local bool countingHere = false;
std::atomic<long> allocations{0};

void Count() {
    if (countingHere || countingAll.load(std::memory_order_relaxed))
        allocations.fetch_add(1, std::memory_order_relaxed);
}
} // namespace

namespace testing_support {
void StartCountingAllocations(CountedThreads threads) {
    allocations = 0;
    if (threads == CountedThreads::All) countingAll = true;
    else countingHere = true;
}
long StopCountingAllocations() {
    countingAll = false;
    countingHere = false;
    return allocations.load();
}
} // namespace testing_support

// Every plain form, so that nothing the library frees with free() comes from the sanitizer's allocator.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    Count();
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n) {
    if (void* p = operator new(n, std::nothrow)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return operator new(n, std::nothrow); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
