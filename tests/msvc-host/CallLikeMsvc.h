// Calls an entry point of a DLL as a 32-bit host built with Microsoft's compiler does.
#pragma once

#include <cstdint>
#include <initializer_list>

// The callee's result. nFaults: what the callee did not keep, 1 ebx, 2 esi, 4 edi, 8 ebp, 16 esp.
uintptr_t CallLikeMsvc(const void* pfn, std::initializer_list<uintptr_t> args, unsigned& nFaults);
