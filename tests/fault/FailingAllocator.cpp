/*
 * Replaces the global operators new and delete with versions on malloc and free that can refuse
 * one chosen allocation. Both allocation helpers ask Allow first, which counts only while armed.
 * Arming resets the count, and disarming leaves it to be returned.
 */
#include "FailingAllocator.h"

#include <cstdlib>
#include <new>

namespace {

size_t g_nFailAt = 0;
// Plain numbers, so the counting itself allocates nothing.
size_t g_nCount = 0;

// False when this allocation is the one to fail.
bool Allow()
{
    if (g_nFailAt == 0)
        return true;
    // Equality lets exactly one allocation fail: armed with 3, calls 1 and 2 succeed, 3 fails, and
    // 4 onwards succeed but are still counted.
    return ++g_nCount != g_nFailAt;
}

void* Allocate(size_t nSize, bool bThrow)
{
    // operator new must return a distinct pointer even for size 0, where malloc may return null;
    // hence at least one byte.
    void* p = Allow() ? std::malloc(nSize ? nSize : 1) : nullptr;
    if (!p && bThrow)
        throw std::bad_alloc();
    return p;
}

void* AllocateAligned(size_t nSize, std::align_val_t alignment, bool bThrow)
{
    size_t nAlign = static_cast<size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 20 bytes at 16 become 35 / 16 * 16 = 32.
    // Size 0 stays 0 and is raised to one alignment unit below.
    size_t nRounded = (nSize + nAlign - 1) / nAlign * nAlign;
    void* p = Allow() ? std::aligned_alloc(nAlign, nRounded ? nRounded : nAlign) : nullptr;
    if (!p && bThrow)
        throw std::bad_alloc();
    return p;
}

} // namespace

void ArmAllocationFailure(size_t nFailAt)
{
    g_nCount = 0;
    g_nFailAt = nFailAt;
}

size_t DisarmAllocationFailure()
{
    g_nFailAt = 0;
    return g_nCount;
}

void* operator new(size_t n) { return Allocate(n, true); }
void* operator new[](size_t n) { return Allocate(n, true); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return Allocate(n, false); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return Allocate(n, false); }
void* operator new(size_t n, std::align_val_t a) { return AllocateAligned(n, a, true); }
void* operator new[](size_t n, std::align_val_t a) { return AllocateAligned(n, a, true); }
void* operator new(size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a, false); }
void* operator new[](size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { return AllocateAligned(n, a, false); }
// Memory from malloc and from aligned_alloc is both released by free, so all forms of delete can
// share it.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
