#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool counting = false;
thread_local int count = 0;
} // namespace

void* operator new(std::size_t size) {
    if (counting) ++count;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// The nothrow forms too (the standard library's temporary buffers), so every pair meets malloc and free.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (counting) ++count;
    return std::malloc(size ? size : 1);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }

namespace audiotest {

void StartCountingAllocations() {
    count = 0;
    counting = true;
}

int StopCountingAllocations() {
    counting = false;
    return count;
}

} // namespace audiotest
