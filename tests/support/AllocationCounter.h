#pragma once
// Counts operator new calls between Start and Stop, on the calling thread or on every thread. For the
// tests that check a steady loop allocates nothing; link nr_allocation_counter, which replaces the
// global operators for that test executable only (the others keep the sanitizer's own).
namespace testing_support {

enum class CountedThreads { Calling, All };

void StartCountingAllocations(CountedThreads threads = CountedThreads::Calling);
// Allocations since the matching Start.
long StopCountingAllocations();

} // namespace testing_support
