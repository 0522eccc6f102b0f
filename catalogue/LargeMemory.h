// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory for the large arrays of Open and the key index, mapped in 2 MB
// pages where the system offers them: on a virtual machine a first touch of
// a 4 KB page costs about 10 microseconds, which for a million keys
// outweighs the rest of the work.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>

namespace catalogue {

namespace memory {

// From kMappedBytes up, memory is mapped in huge pages of kLargeBytes where
// possible (the size rounded up to whole pages); below, it comes from malloc.
constexpr size_t kLargeBytes = size_t(2) << 20;
constexpr size_t kMappedBytes = kLargeBytes / 4;
void* allocate(size_t bytes);
void release(void* p, size_t bytes) noexcept;

// Memory from allocate(), not cleared, given back when the pointer goes.
struct Release {
    size_t bytes = 0;
    void operator()(void* p) const noexcept { release(p, bytes); }
};
using Bytes = std::unique_ptr<uint8_t[], Release>;
inline Bytes allocateBytes(size_t bytes)
{
    return Bytes(static_cast<uint8_t*>(allocate(bytes)), Release{bytes});
}

template <class T>
struct LargeAllocator {
    using value_type = T;
    LargeAllocator() = default;
    template <class U>
    LargeAllocator(const LargeAllocator<U>&)
    {
    }
    T* allocate(size_t n) { return static_cast<T*>(memory::allocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { memory::release(p, n * sizeof(T)); }
    template <class U>
    bool operator==(const LargeAllocator<U>&) const
    {
        return true;
    }
};

// One allocation that hands out consecutive pieces and never takes one back;
// what does not fit comes from malloc.
struct Arena {
    char* base = nullptr;
    size_t size = 0;
    size_t used = 0;
    bool owns(const void* p) const
    {
        return base && static_cast<const char*>(p) >= base && static_cast<const char*>(p) < base + size;
    }
    void reset(size_t bytes);
    // `bytes` from the arena, or from allocate() when they do not fit.
    void* take(size_t bytes);
    ~Arena() { reset(0); }
};

template <class T>
struct ArenaAllocator {
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;
    Arena* arena = nullptr;
    ArenaAllocator() = default;
    explicit ArenaAllocator(Arena* a) : arena(a) {}
    template <class U>
    ArenaAllocator(const ArenaAllocator<U>& other) : arena(other.arena)
    {
    }
    T* allocate(size_t n)
    {
        return static_cast<T*>(arena ? arena->take(n * sizeof(T)) : memory::allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept
    {
        if (!arena || !arena->owns(p)) // a piece of the arena goes with the arena
            memory::release(p, n * sizeof(T));
    }
    template <class U>
    bool operator==(const ArenaAllocator<U>& other) const
    {
        return arena == other.arena;
    }
};

} // namespace memory

} // namespace catalogue
