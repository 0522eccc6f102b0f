// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/LargeMemory.h"

#include <cstdlib>
#include <new>
#include <sys/mman.h>

namespace catalogue {

namespace memory {

namespace {

size_t roundUp(size_t bytes)
{
    return (bytes + kLargeBytes - 1) & ~(kLargeBytes - 1);
}

} // namespace

void* allocate(size_t bytes)
{
    if (bytes < kMappedBytes) {
        if (void* p = std::malloc(bytes ? bytes : 1))
            return p;
        throw std::bad_alloc();
    }
    // Mapped with a spare 2 MB page to find an aligned start, then trimmed,
    // so that release() can unmap from the size alone.
    const size_t size = roundUp(bytes);
    void* m = ::mmap(nullptr, size + kLargeBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m == MAP_FAILED)
        throw std::bad_alloc();
    char* raw = static_cast<char*>(m);
    char* start = reinterpret_cast<char*>((reinterpret_cast<uintptr_t>(raw) + kLargeBytes - 1) & ~(kLargeBytes - 1));
    if (start > raw)
        ::munmap(raw, size_t(start - raw));
    if (char* end = start + size; end < raw + size + kLargeBytes)
        ::munmap(end, size_t(raw + size + kLargeBytes - end));
#ifdef MADV_HUGEPAGE
    (void)::madvise(start, size, MADV_HUGEPAGE); // a hint: without it, 4 KB pages
#endif
    return start;
}

void release(void* p, size_t bytes) noexcept
{
    if (!p)
        return;
    if (bytes < kMappedBytes)
        std::free(p);
    else
        ::munmap(p, roundUp(bytes));
}

void Arena::reset(size_t bytes)
{
    release(base, size);
    base = bytes ? static_cast<char*>(allocate(bytes)) : nullptr;
    size = bytes;
    used = 0;
}

void* Arena::take(size_t bytes)
{
    if (base && size - used >= bytes) {
        void* p = base + used;
        used += bytes;
        return p;
    }
    return allocate(bytes);
}

} // namespace memory

} // namespace catalogue
