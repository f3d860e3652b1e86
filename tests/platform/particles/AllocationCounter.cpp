#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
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

void* operator new(std::size_t n) {
    if (counting) ++allocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
