// Replaces the global allocation functions of the process, so that a test can make the Nth
// allocation from now on fail, as memory exhaustion would.
#pragma once

#include <cstddef>

// From the next allocation on, the nFailAt-th fails (1 is the next); 0 disarms.
void ArmAllocationFailure(size_t nFailAt);
// Disarms; returns how many allocations were made while armed.
size_t DisarmAllocationFailure();
