// Storage of the range-XOR trees. A run builds about a million small arrays (two per
// block) that all live until the run ends, so they come from one bump arena instead of
// one heap allocation each: building and teardown get cheaper, the heap's per-chunk
// headers go away, and the blocks of a plane lie side by side in the order they are built.
// On Linux the arena's chunks are mapped on 2 MiB boundaries and offered huge pages: a
// run's walks reach some 140 MB at random, and 4 KiB pages would cost a page-table walk
// on most of those steps, and a page fault for each 4 KiB while the trees are built.
//
// tree_allocator is stateless: it takes storage from the arena opened by the innermost
// live tree_arena on this thread, or from the heap when none is open (trees built on
// their own, as in the unit tests). Either way the storage comes zeroed, so arrays of
// numbers are value-initialised without being written. sparse_array is for the one kind
// of array that is mostly never touched, the plane trees' counts (used only down to the
// block nodes): it takes zeroed pages from the heap, whose untouched pages are never
// mapped in, where a huge page would be mapped in whole.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace rangexor {

class tree_arena {
public:
    // Opens the arena for the trees built while it lives (it must outlive them).
    tree_arena() : outer_(innermost_) { innermost_ = this; }
    ~tree_arena()
    {
        innermost_ = outer_;
        for (const chunk& c : chunks_) {
            release_chunk(c);
        }
    }
    tree_arena(const tree_arena&) = delete;
    tree_arena& operator=(const tree_arena&) = delete;

    static tree_arena* innermost() { return innermost_; }

    // Zeroed storage for `bytes` bytes at a multiple of `align` (a power of two, at most 64).
    void* allocate(std::size_t bytes, std::size_t align)
    {
        std::size_t at = (used_ + align - 1) & ~(align - 1);
        if (chunks_.empty() || at + bytes > chunks_.back().size) {
            add_chunk(std::max(bytes, chunk_bytes));
            at = 0;
        }
        used_ = at + bytes;
        return chunks_.back().begin + at;
    }

    bool owns(const void* p) const
    {
        const auto* b = static_cast<const std::byte*>(p);
        return std::any_of(chunks_.begin(), chunks_.end(),
                           [b](const chunk& c) { return c.begin <= b && b < c.begin + c.size; });
    }

private:
    // Large chunks come straight from the system as untouched zero pages.
    static constexpr std::size_t chunk_bytes = std::size_t{64} << 20;
    static constexpr std::size_t huge_page = std::size_t{2} << 20;

    struct chunk {
        void* raw;         // as obtained
        std::byte* begin;  // the first cache line (with mmap: huge page) boundary in it
        std::size_t size;  // usable bytes from begin
    };

    void add_chunk(std::size_t size)
    {
        chunks_.reserve(chunks_.size() + 1);   // so that the push below cannot throw
#if defined(__linux__)
        // Mapped with a huge page to spare, so that the chunk can start on a boundary.
        const std::size_t usable = (size + huge_page - 1) / huge_page * huge_page;
        void* raw = mmap(nullptr, usable + huge_page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) {
            throw std::bad_alloc();
        }
        const std::size_t skip = (huge_page - reinterpret_cast<std::uintptr_t>(raw) % huge_page) % huge_page;
        auto* begin = static_cast<std::byte*>(raw) + skip;
        // A hint: without transparent huge pages the chunk simply keeps small ones.
        madvise(begin, usable, MADV_HUGEPAGE);
        chunks_.push_back({raw, begin, usable});
#else
        // calloc's storage is 16-byte aligned; one spare line lets the chunk start on a line.
        void* raw = std::calloc(size + 64, 1);
        if (raw == nullptr) {
            throw std::bad_alloc();
        }
        const std::size_t skip = (64 - reinterpret_cast<std::uintptr_t>(raw) % 64) % 64;
        chunks_.push_back({raw, static_cast<std::byte*>(raw) + skip, size});
#endif
        used_ = 0;
    }

    static void release_chunk(const chunk& c)
    {
#if defined(__linux__)
        munmap(c.raw, c.size + huge_page);
#else
        std::free(c.raw);
#endif
    }

    std::vector<chunk> chunks_;
    std::size_t used_ = 0;   // bytes taken from the last chunk
    tree_arena* outer_;
    static inline thread_local tree_arena* innermost_ = nullptr;
};

// Zeroed heap storage for `count` entries of T.
template <class T>
T* zeroed_heap(std::size_t count)
{
    void* p = std::calloc(count, sizeof(T));
    if (p == nullptr) {
        throw std::bad_alloc();
    }
    return static_cast<T*>(p);
}

// Element construction for the allocators below, whose storage comes zeroed and whose
// arrays the trees size once: a value-initialised number is already in place and is not
// written; anything else is constructed as usual.
struct zeroed_construct {
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        if constexpr (!std::is_arithmetic_v<U>) {
            ::new (static_cast<void*>(p)) U();
        }
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

template <class T>
struct tree_allocator : zeroed_construct {
    using value_type = T;

    tree_allocator() = default;
    template <class U>
    tree_allocator(const tree_allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count)
    {
        if (count > SIZE_MAX / sizeof(T)) {
            throw std::bad_array_new_length();
        }
        if (tree_arena* arena = tree_arena::innermost()) {
            // Arrays are placed at their own size's alignment, up to a cache line, so
            // that an array of a small block never straddles two lines.
            const std::size_t bytes = count * sizeof(T);
            const std::size_t align = std::max(alignof(T), std::min<std::size_t>(64, std::bit_ceil(bytes)));
            return static_cast<T*>(arena->allocate(bytes, align));
        }
        return zeroed_heap<T>(count);
    }

    void deallocate(T* p, std::size_t) noexcept
    {
        const tree_arena* arena = tree_arena::innermost();
        if (arena == nullptr || !arena->owns(p)) {
            std::free(p);
        }   // arena storage goes back when the arena closes
    }

    friend bool operator==(const tree_allocator&, const tree_allocator&) { return true; }
};

// The growable arrays of the plane trees (and their array of blocks).
template <class T>
using tree_array = std::vector<T, tree_allocator<T>>;

// Zeroed heap storage whatever arena is open, for arrays of numbers of which a run
// touches only a part: pages that nothing writes are never mapped in.
template <class T>
struct sparse_allocator : zeroed_construct {
    static_assert(std::is_arithmetic_v<T>);
    using value_type = T;

    sparse_allocator() = default;
    template <class U>
    sparse_allocator(const sparse_allocator<U>&) noexcept
    {
    }

    T* allocate(std::size_t count) { return zeroed_heap<T>(count); }
    void deallocate(T* p, std::size_t) noexcept { std::free(p); }

    friend bool operator==(const sparse_allocator&, const sparse_allocator&) { return true; }
};

template <class T>
using sparse_array = std::vector<T, sparse_allocator<T>>;

// The growable arrays of the block trees: a pointer and 32-bit size and capacity, 16 bytes
// where std::vector takes 24, for trivially copyable T, from the same allocator. A block
// tree's object takes 40 bytes instead of 56, and in the planes of small blocks (plane 0:
// 2^18 blocks of one position) the objects are the largest thing an operation reaches.
template <class T>
class small_array {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    using value_type = T;
    small_array() = default;
    explicit small_array(std::size_t count) : small_array(count, T()) {}
    // Fresh storage is zero, so zero values need not be written.
    small_array(std::size_t count, const T& value)
    {
        check_count(count);
        if (count > 0) {
            data_ = tree_allocator<T>().allocate(count);
            size_ = capacity_ = static_cast<std::uint32_t>(count);
            if (!is_zero(value)) {
                fill(data_, count, value);
            }
        }
    }
    small_array(const small_array&) = delete;
    small_array& operator=(const small_array&) = delete;
    small_array(small_array&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)),
          size_(std::exchange(other.size_, 0)),
          capacity_(std::exchange(other.capacity_, 0))
    {
    }
    small_array& operator=(small_array&& other) noexcept
    {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
            capacity_ = std::exchange(other.capacity_, 0);
        }
        return *this;
    }
    ~small_array() { release(); }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    T* data() { return data_; }
    const T* data() const { return data_; }
    T& operator[](std::size_t i) { return data_[i]; }
    const T& operator[](std::size_t i) const { return data_[i]; }
    T* begin() { return data_; }
    T* end() { return data_ + size_; }
    const T* begin() const { return data_; }
    const T* end() const { return data_ + size_; }
    T& back() { return data_[size_ - 1]; }

    // New entries are value-initialised (T()), or copies of `value`.
    void resize(std::size_t count) { resize(count, T()); }
    void resize(std::size_t count, const T& value)
    {
        check_count(count);
        // Fresh storage is zero beyond the entries kept, so zero values need not be written.
        const bool fresh = count > capacity_;
        if (fresh) {
            grow(count);
        }
        if (count > size_ && !(fresh && is_zero(value))) {
            fill(data_ + size_, count - size_, value);
        }
        size_ = static_cast<std::uint32_t>(count);
    }
    void push_back(const T& value)
    {
        if (size_ == capacity_) {
            grow(std::max<std::size_t>(1, 2 * std::size_t{capacity_}));
        }
        data_[size_++] = value;
    }

private:
    static void check_count(std::size_t count)
    {
        if (count > UINT32_MAX) {
            throw std::length_error("small_array: more than 2^32 - 1 entries");
        }
    }

    // The unsigned integer as wide as T, for T of 1, 2, 4 or 8 bytes (void otherwise).
    using bits_type = std::conditional_t<
        sizeof(T) == 1, std::uint8_t,
        std::conditional_t<sizeof(T) == 2, std::uint16_t,
                           std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                              std::conditional_t<sizeof(T) == 8, std::uint64_t, void>>>>;
    static constexpr bool word_sized = !std::is_void_v<bits_type>;

    // Writes `count` copies of value from `out` on. Entries smaller than a word (the tag
    // arrays' 2-byte tags) go four or more to one 8-byte store.
    static void fill(T* out, std::size_t count, const T& value)
    {
        if constexpr (word_sized && sizeof(T) < 8) {
            constexpr std::size_t per_word = 8 / sizeof(T);
            const auto bits = std::uint64_t{std::bit_cast<bits_type>(value)};
            std::uint64_t word = 0;
            for (std::size_t k = 0; k < per_word; ++k) {
                word |= bits << (8 * sizeof(T) * k);
            }
            std::size_t i = 0;
            for (; i + per_word <= count; i += per_word) {
                std::memcpy(static_cast<void*>(out + i), &word, sizeof word);
            }
            for (; i < count; ++i) {
                std::memcpy(static_cast<void*>(out + i), &word, sizeof(T));
            }
        } else {
            std::fill(out, out + count, value);
        }
    }

    static bool is_zero(const T& value)
    {
        if constexpr (word_sized) {
            return std::bit_cast<bits_type>(value) == 0;
        } else {
            using bytes = std::array<std::byte, sizeof(T)>;
            return std::bit_cast<bytes>(value) == bytes{};
        }
    }

    void grow(std::size_t capacity)
    {
        tree_allocator<T> allocator;
        T* fresh = allocator.allocate(capacity);
        std::copy(data_, data_ + size_, fresh);
        release();
        data_ = fresh;
        capacity_ = static_cast<std::uint32_t>(capacity);
    }
    void release()
    {
        if (data_ != nullptr) {
            tree_allocator<T>().deallocate(data_, capacity_);
        }
    }

    T* data_ = nullptr;
    std::uint32_t size_ = 0;
    std::uint32_t capacity_ = 0;
};

}  // namespace rangexor
