/*
 * Routes the replaceable global new and delete forms through allocate and release, which count
 * only calls made while the calling thread's flag is set. A Scope sets that flag on construction
 * and clears it on destruction, so a test wraps the audio-thread work in a Scope and reads the
 * totals afterwards. The counters are shared atomics, but the flag is per thread, so other
 * threads' allocations go uncounted.
 */
#pragma once
// Replaces the global allocation functions with ones that count the
// allocations and frees made by a thread while it is marked as the audio
// thread. Include it in exactly one source file of a test executable.
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

namespace CountingAllocator
{
inline thread_local bool counting = false;
// Relaxed increments suffice, because only the totals are read and no other memory is ordered by
// them.
inline std::atomic<int> allocations{0};
inline std::atomic<int> deallocations{0};

// Marks the calling thread as counted for the scope.
struct Scope
{
    Scope() { counting = true; }
    ~Scope() { counting = false; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

inline void* allocate(std::size_t size, std::size_t alignment = 0)
{
    if (counting)
        allocations.fetch_add(1, std::memory_order_relaxed);
    // Over-aligned requests use aligned_alloc, whose size must be a multiple of the alignment:
    // size 10 at alignment 64 becomes (10+63)/64*64 = 64. A zero size is raised to 1 for malloc,
    // so a null result means failure.
    void* p = alignment > alignof(std::max_align_t)
                  ? std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment)
                  : std::malloc(size == 0 ? 1 : size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}

inline void release(void* p)
{
    // Null frees are not counted, as deleting null does nothing.
    if (p != nullptr && counting)
        deallocations.fetch_add(1, std::memory_order_relaxed);
    // free releases blocks from both malloc and aligned_alloc.
    std::free(p);
}
} // namespace CountingAllocator

void* operator new(std::size_t size)
{
    return CountingAllocator::allocate(size);
}
void* operator new[](std::size_t size)
{
    return CountingAllocator::allocate(size);
}
void* operator new(std::size_t size, std::align_val_t a)
{
    return CountingAllocator::allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return CountingAllocator::allocate(size, static_cast<std::size_t>(a));
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    // allocate throws on failure, so the nothrow form turns that into a null return.
    try
    {
        return CountingAllocator::allocate(size);
    }
    catch (...)
    {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept
{
    return operator new(size, tag);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    CountingAllocator::release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    CountingAllocator::release(p);
}
void operator delete(void* p) noexcept
{
    CountingAllocator::release(p);
}
void operator delete[](void* p) noexcept
{
    CountingAllocator::release(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    CountingAllocator::release(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    CountingAllocator::release(p);
}
void operator delete(void* p, std::align_val_t) noexcept
{
    CountingAllocator::release(p);
}
void operator delete[](void* p, std::align_val_t) noexcept
{
    CountingAllocator::release(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept
{
    CountingAllocator::release(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept
{
    CountingAllocator::release(p);
}
