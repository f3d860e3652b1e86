#pragma once
// Counts operator new calls on the calling thread between Start and Stop. The replacement operators
// live in their own file so that the compiler cannot fold them into the callers.
namespace particletest {

void StartCountingAllocations();
int StopCountingAllocations();

} // namespace particletest
