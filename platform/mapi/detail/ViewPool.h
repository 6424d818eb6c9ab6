#pragma once

#include <cstddef>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

namespace platform::mapi::detail {

/// Marks a block the pool keeps as one nobody may touch, and a block it hands out as usable
/// again: under the address sanitizer a use of a block after it was given back is caught as a
/// use after free would be; elsewhere nothing is done.
inline void KeepUntouched([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_POISON_MEMORY_REGION(block, size);
#endif
}

inline void HandOut([[maybe_unused]] void* block, [[maybe_unused]] std::size_t size)
{
#if defined(__SANITIZE_ADDRESS__)
    ASAN_UNPOISON_MEMORY_REGION(block, size);
#endif
}

/// Blocks of one size that this thread gave back, kept for the next block it takes. A read makes
/// an item (and its data) for every occurrence it shows and drops them again a series later, in
/// bursts larger than the C library keeps at hand for a size: without the pool most of them take
/// its slow path both ways.
template <std::size_t Size> class BlockPool
{
public:
    static void* Take()
    {
        auto& free = Mine().m_free;
        if (free.empty())
            return ::operator new(Size);
        void* block = free.back();
        free.pop_back();
        HandOut(block, Size);
        return block;
    }

    static void Give(void* block) noexcept
    {
        // At the thread's end the pool may be gone before the last items are: those go back
        // to the C library.
        BlockPool* pool = tLive;
        if (pool == nullptr || pool->m_free.size() >= kKept) {
            ::operator delete(block);
            return;
        }
        try {
            pool->m_free.push_back(block);
            KeepUntouched(block, Size);
        } catch (const std::bad_alloc&) {
            ::operator delete(block);
        }
    }

private:
    /// As many as a read drops at once, bounded: a pool never holds much memory for long.
    static constexpr std::size_t kKept = 4096;

    BlockPool() { tLive = this; }
    ~BlockPool()
    {
        tLive = nullptr;
        for (void* block : m_free) {
            HandOut(block, Size);
            ::operator delete(block);
        }
    }

    static BlockPool& Mine()
    {
        thread_local BlockPool pool;
        return pool;
    }

    static inline thread_local BlockPool* tLive = nullptr;
    std::vector<void*> m_free;
};

/// An allocator for std::allocate_shared that takes single objects from this thread's pool of
/// their size (every object of a size shares one pool).
template <typename T> struct PooledAllocator
{
    using value_type = T;

    PooledAllocator() = default;
    template <typename U> PooledAllocator(const PooledAllocator<U>& /*other*/) noexcept {}

    T* allocate(std::size_t n)
    {
        if (n != 1)
            return static_cast<T*>(::operator new(n * sizeof(T)));
        return static_cast<T*>(BlockPool<sizeof(T)>::Take());
    }

    void deallocate(T* p, std::size_t n) noexcept
    {
        if (n != 1) {
            ::operator delete(p);
            return;
        }
        BlockPool<sizeof(T)>::Give(p);
    }

    template <typename U> bool operator==(const PooledAllocator<U>& /*other*/) const noexcept
    {
        return true;
    }
};

} // namespace platform::mapi::detail
