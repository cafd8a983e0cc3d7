// The allocator of the quadrant programs' large tables (the points, the sort's words,
// the rank set's nodes). A table of 1 MiB or more is mapped on its own in whole 2 MiB
// blocks, aligned to 2 MiB, and the kernel is asked to back it with transparent huge
// pages (madvise; where it declines, ordinary pages serve). Each of those blocks then
// costs one page fault instead of 512, and the rank set's walks, which land anywhere in
// a table of megabytes, find their translations in a handful of TLB entries. A smaller
// table comes from operator new, as it would in a std::vector.
//
// Memory counted against the process grows in steps of 2 MiB where huge pages are
// granted: the last block of a table is taken whole when it is first touched.
//
// Under AddressSanitizer every table comes from operator new, so that the sanitizer
// keeps watching its bounds.
#pragma once

#include <sys/mman.h>

#include <cstddef>
#include <cstdint>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define QUADSPLIT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QUADSPLIT_UNDER_ASAN 1
#endif
#endif

namespace quadsplit {

template <class T>
struct big_page_allocator {
    using value_type = T;

    static constexpr std::size_t block = std::size_t{2} << 20;   // one huge page
    static constexpr std::size_t own_mapping_from = block / 2;

    big_page_allocator() = default;
    template <class U>
    big_page_allocator(const big_page_allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > (static_cast<std::size_t>(-1) - 2 * block) / sizeof(T)) {
            throw std::bad_alloc();
        }
        const std::size_t bytes = count * sizeof(T);
        if (!mapped(bytes)) {
            return static_cast<T*>(::operator new(bytes));
        }
        // One block more than needed, so that an aligned run of blocks fits; the unaligned
        // head and the tail beyond the run are given back at once.
        const std::size_t length = rounded(bytes);
        void* const raw = mmap(nullptr, length + block, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) {
            throw std::bad_alloc();
        }
        const auto start = reinterpret_cast<std::uintptr_t>(raw);
        const std::uintptr_t aligned = (start + block - 1) & ~(block - 1);
        if (aligned > start) {
            munmap(raw, aligned - start);
        }
        const std::uintptr_t tail = aligned + length;
        if (start + length + block > tail) {
            munmap(reinterpret_cast<void*>(tail), start + length + block - tail);
        }
        madvise(reinterpret_cast<void*>(aligned), length, MADV_HUGEPAGE);
        return reinterpret_cast<T*>(aligned);
    }

    void deallocate(T* p, std::size_t count) noexcept
    {
        const std::size_t bytes = count * sizeof(T);
        if (!mapped(bytes)) {
            ::operator delete(p);
            return;
        }
        munmap(p, rounded(bytes));
    }

    template <class U>
    bool operator==(const big_page_allocator<U>&) const noexcept
    {
        return true;
    }

private:
    static bool mapped(std::size_t bytes)
    {
#if defined(QUADSPLIT_UNDER_ASAN)
        (void)bytes;
        return false;
#else
        return bytes >= own_mapping_from;
#endif
    }

    static std::size_t rounded(std::size_t bytes) { return (bytes + block - 1) & ~(block - 1); }
};

}  // namespace quadsplit
