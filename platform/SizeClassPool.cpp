/*
 * Recycles small blocks through linked free lists, one for each size class. Allocate pops a block
 * or falls back to the heap, Free pushes it back, and Reserve fills a list ahead of need. Free
 * picks the list from its size argument alone, so that must fall in the same class as the size
 * allocated.
 */
#include "platform/SizeClassPool.h"

#include <new>

namespace platform {
namespace {

constexpr std::size_t kStep = 64;
#if defined(__SANITIZE_ADDRESS__)
constexpr std::size_t kClasses = 0;
#else
constexpr std::size_t kClasses = 32;
#endif

struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* gFree[kClasses + 1] = {};
std::size_t gFreeCount[kClasses + 1] = {};

// Rounds up: 64 gives 1, 65 gives 2.
std::size_t ClassOf(std::size_t size) { return (size + kStep - 1) / kStep; }

} // namespace

void* SizeClassPool::Allocate(std::size_t size) {
    std::size_t k = ClassOf(size);
    if (k == 0 || k > kClasses) return ::operator new(size);
    if (FreeBlock* f = gFree[k - 1]) {
        gFree[k - 1] = f->next;
        --gFreeCount[k - 1];
        return f;
    }
    // Takes the full class size, so the block can later serve any request of its class.
    return ::operator new(k * kStep);
}

void SizeClassPool::Free(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t k = ClassOf(size);
    if (k == 0 || k > kClasses) {
        ::operator delete(p);
        return;
    }
    auto* f = static_cast<FreeBlock*>(p);
    f->next = gFree[k - 1];
    gFree[k - 1] = f;
    ++gFreeCount[k - 1];
}

void SizeClassPool::Reserve(std::size_t size, std::size_t count) {
    const std::size_t k = ClassOf(size);
    if (k == 0 || k > kClasses) return;
    while (gFreeCount[k - 1] < count) Free(::operator new(k * kStep), k * kStep);
}

} // namespace platform
