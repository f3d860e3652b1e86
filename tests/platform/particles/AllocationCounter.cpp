/*
 * Replaces the global operator new and delete with versions over malloc and free, and counts the
 * allocations one thread makes between Start and Stop.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
// Kept per thread, so allocations by other threads do not enter the count.
thread_local bool counting = false;
thread_local int allocations = 0;
} // namespace

namespace particletest {
void StartCountingAllocations() {
    allocations = 0;
    counting = true;
}
int StopCountingAllocations() {
    counting = false;
    return allocations;
}
} // namespace particletest

// Every plain form, so that nothing the library frees with free() comes from the sanitizer's allocator.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    if (counting) ++allocations;
    // malloc(0) may return null, which the throwing form would take for failure, so an empty
    // request asks for one byte.
    return std::malloc(n ? n : 1);
}
void* operator new(std::size_t n) {
    // The other forms lead to the nothrow one, so each allocation is counted once.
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
