#pragma once
// An allocator over the size-class pool, for the lists a copied component carries (its sounds, slots,
// bursts): a copy made in a steady frame takes the storage a freed copy gave back. Main thread only.
#include <algorithm>
#include <cstddef>
#include <vector>

#include "platform/SizeClassPool.h"

namespace platform {

template <class T> struct PoolAllocator {
    using value_type = T;
    PoolAllocator() = default;
    template <class U> PoolAllocator(const PoolAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(SizeClassPool::Allocate(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { SizeClassPool::Free(p, n * sizeof(T)); }
    template <class U> bool operator==(const PoolAllocator<U>&) const { return true; }
};

// A vector over the pool that takes, gives and compares with plain vectors as well.
template <class T> class PoolVector : public std::vector<T, PoolAllocator<T>> {
    using Base = std::vector<T, PoolAllocator<T>>;

public:
    using Base::Base;
    using Base::operator=;
    PoolVector() = default;
    PoolVector(const std::vector<T>& v) : Base(v.begin(), v.end()) {}
    PoolVector& operator=(const std::vector<T>& v) {
        this->assign(v.begin(), v.end());
        return *this;
    }
    friend bool operator==(const PoolVector& a, const std::vector<T>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};

} // namespace platform
