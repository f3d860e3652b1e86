#pragma once
// Free lists by size class (64-byte steps up to 2 KiB) for the engine's small, often-made objects:
// scene objects, components and coroutine frames, so copying and destroying them in a steady frame
// reuses memory instead of going to the heap. Larger blocks go to the heap. Main thread only.
// Under AddressSanitizer everything goes to the heap, so a use after free is still caught.
#include <cstddef>

namespace platform {

class SizeClassPool {
public:
    static void* Allocate(std::size_t size);
    static void Free(void* p, std::size_t size) noexcept;
    // Tops the free list of `size`'s class up to `count` blocks (a warm-up lays by what a peak needs).
    static void Reserve(std::size_t size, std::size_t count);
};

} // namespace platform
