#pragma once
// Counts operator new calls made on the calling thread between Start and Stop. The replacement
// operators live in their own file so that GCC cannot inline them into callers and misread
// new/free pairs.
namespace audiotest {

void StartCountingAllocations();
// Allocations since the matching Start.
int StopCountingAllocations();

} // namespace audiotest
