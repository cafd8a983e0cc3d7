// Storage of the range-XOR trees. A run builds about a million small arrays (two per
// block) that all live until the run ends, so they come from one bump arena instead of
// one heap allocation each: building and teardown get cheaper, the heap's per-chunk
// headers go away, and the blocks of a plane lie side by side in the order they are built.
// On Linux the chunks are mapped straight from the system as untouched zero pages.
//
// tree_allocator is stateless: it takes storage from the arena opened by the innermost
// live tree_arena on this thread, or from the heap when none is open (trees built on
// their own, as in the unit tests). Either way the storage comes zeroed, so arrays of
// numbers are value-initialised without being written.
//
// Two kinds of array are mostly never touched by a run, and their pages that nothing
// writes take no memory of their own:
// - sparse_array, for the plane trees' counts (used only down to the block nodes): zeroed
//   pages from the heap, of which the untouched ones are never mapped in;
// - fresh_array, for the plane trees' block numbers (-1 everywhere but on the level of
//   the block nodes) and tags (fresh everywhere below the block nodes): its entries start
//   as one given value, and inside an arena a large one is a private mapping of a file
//   that holds that value over and over. Reading an untouched page maps the file's page,
//   shared by every array of that value; the first write to a page copies it.
#pragma once

#include <algorithm>
#include <array>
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
#include <unistd.h>

#include "suite/bits.hpp"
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
#if defined(__linux__)
        for (const mapping& m : mappings_) {
            munmap(m.begin, m.size);
        }
        for (const pattern_file& f : files_) {
            close(f.fd);
        }
#endif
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

    // Storage for `bytes` bytes, a multiple of 8, whose every 8-byte word reads as
    // `pattern` until written. Large requests are mapped from a file of the pattern (see
    // the top of this file); small ones, and any where that mapping fails, are taken
    // from a chunk and written.
    void* allocate_fresh(std::size_t bytes, std::uint64_t pattern)
    {
#if defined(__linux__)
        if (bytes >= mapped_from) {
            if (void* p = map_pattern(bytes, pattern)) {
                return p;
            }
        }
#endif
        void* p = allocate(bytes, 64);
        fill_words(p, bytes / 8, pattern);
        return p;
    }

    bool owns(const void* p) const
    {
        const auto* b = static_cast<const std::byte*>(p);
        return std::any_of(chunks_.begin(), chunks_.end(),
                           [b](const chunk& c) { return c.begin <= b && b < c.begin + c.size; }) ||
               std::any_of(mappings_.begin(), mappings_.end(),
                           [b](const mapping& m) { return m.begin <= b && b < m.begin + m.size; });
    }

    // Writes `count` copies of the 8-byte word `pattern` from `out` on.
    static void fill_words(void* out, std::size_t count, std::uint64_t pattern)
    {
        auto* bytes = static_cast<std::byte*>(out);
        for (std::size_t i = 0; i < count; ++i) {
            std::memcpy(bytes + 8 * i, &pattern, sizeof pattern);
        }
    }

private:
    // Large chunks come straight from the system as untouched zero pages.
    static constexpr std::size_t chunk_bytes = std::size_t{64} << 20;

    struct chunk {
        void* raw;         // as obtained
        std::byte* begin;  // the first cache line boundary in it (with mmap: raw itself)
        std::size_t size;  // usable bytes from begin
    };

    // Fresh arrays from this size on are mapped from a pattern file; below it a mapping
    // of its own would cost more than writing the entries.
    static constexpr std::size_t mapped_from = std::size_t{64} << 10;

    struct mapping {
        std::byte* begin;
        std::size_t size;   // whole pages
    };

    // A file in memory holding `size` bytes of one 8-byte pattern, shared by all the
    // mappings of that pattern; it grows to the largest request.
    struct pattern_file {
        std::uint64_t pattern;
        int fd;
        std::size_t size;
    };

#if defined(__linux__)
    // A private mapping of `bytes` bytes of the pattern's file, or nullptr when the
    // system offers none (the caller then writes the entries).
    void* map_pattern(std::size_t bytes, std::uint64_t pattern)
    {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        const std::size_t size = (bytes + page - 1) / page * page;
        pattern_file* file = file_of(pattern, size);
        if (file == nullptr) {
            return nullptr;
        }
        mappings_.reserve(mappings_.size() + 1);   // so that the push below cannot throw
        void* p = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE, file->fd, 0);
        if (p == MAP_FAILED) {
            return nullptr;
        }
        mappings_.push_back({static_cast<std::byte*>(p), size});
        return p;
    }

    // The pattern's file, at least `size` bytes long (a whole number of pages).
    pattern_file* file_of(std::uint64_t pattern, std::size_t size)
    {
        auto it = std::find_if(files_.begin(), files_.end(), [pattern](const pattern_file& f) { return f.pattern == pattern; });
        if (it == files_.end()) {
            files_.reserve(files_.size() + 1);
            const int fd = memfd_create("rangexor-fresh", MFD_CLOEXEC);
            if (fd < 0) {
                return nullptr;
            }
            files_.push_back({pattern, fd, 0});
            it = files_.end() - 1;
        }
        if (it->size < size) {
            // Written through the descriptor, never mapped shared: the file's pages count
            // once, not in every array that maps them.
            std::vector<std::uint64_t> words(std::min<std::size_t>(size - it->size, std::size_t{1} << 20) / 8, pattern);
            std::size_t at = it->size;
            while (at < size) {
                const std::size_t part = std::min(size - at, words.size() * 8);
                const ssize_t written = pwrite(it->fd, words.data(), part, static_cast<off_t>(at));
                if (written <= 0) {
                    return nullptr;
                }
                at += static_cast<std::size_t>(written);
            }
            it->size = size;
        }
        return &*it;
    }
#endif

    void add_chunk(std::size_t size)
    {
        chunks_.reserve(chunks_.size() + 1);   // so that the push below cannot throw
#if defined(__linux__)
        // Small pages only: a run touches the chunks once, in the order it builds the
        // blocks, and the kernel's clearing of fresh 2 MiB pages costs more than the page
        // walks they would save (much more when the machine has handed idle memory back
        // to its host, as for a program run once).
        void* raw = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (raw == MAP_FAILED) {
            throw std::bad_alloc();
        }
        chunks_.push_back({raw, static_cast<std::byte*>(raw), size});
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
        munmap(c.raw, c.size);
#else
        std::free(c.raw);
#endif
    }

    std::vector<chunk> chunks_;
    std::vector<mapping> mappings_;
    std::vector<pattern_file> files_;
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
            const std::size_t align = std::max(alignof(T), std::min<std::size_t>(64, suite::bit_ceil(bytes)));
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

namespace detail {

// The unsigned integer as wide as T, for T of 1, 2, 4 or 8 bytes (void otherwise).
template <class T>
using bits_of = std::conditional_t<
    sizeof(T) == 1, std::uint8_t,
    std::conditional_t<sizeof(T) == 2, std::uint16_t,
                       std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                          std::conditional_t<sizeof(T) == 8, std::uint64_t, void>>>>;

// The 8-byte word holding copies of value, for T of 1, 2, 4 or 8 bytes.
template <class T>
std::uint64_t word_of(const T& value)
{
    const auto bits = std::uint64_t{suite::bit_cast<bits_of<T>>(value)};
    std::uint64_t word = 0;
    for (std::size_t k = 0; k < 8 / sizeof(T); ++k) {
        word |= bits << (8 * sizeof(T) * k);
    }
    return word;
}

}  // namespace detail

// The arrays of the block trees (and, as fresh_array, two of the plane trees'): a
// pointer and a 32-bit size, 16 bytes where std::vector takes 24, for trivially copyable
// T, from tree_allocator. Their length is fixed when they are made. A block tree's
// object takes 40 bytes instead of 56, and in the planes of small blocks (plane 0: 2^18
// blocks of one position) the objects are the largest thing an operation reaches.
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
        if (count > UINT32_MAX) {
            throw std::length_error("small_array: more than 2^32 - 1 entries");
        }
        if (count > 0) {
            data_ = tree_allocator<T>().allocate(count);
            size_ = static_cast<std::uint32_t>(count);
            if (!is_zero(value)) {
                fill(data_, count, value);
            }
        }
    }
    small_array(const small_array&) = delete;
    small_array& operator=(const small_array&) = delete;
    small_array(small_array&& other) noexcept
        : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0))
    {
    }
    small_array& operator=(small_array&& other) noexcept
    {
        if (this != &other) {
            release();
            data_ = std::exchange(other.data_, nullptr);
            size_ = std::exchange(other.size_, 0);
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

protected:
    // The storage of fresh_array: `count` entries that read as `value`, in whole words.
    struct fresh_pages {};
    small_array(std::size_t count, const T& value, fresh_pages)
    {
        static_assert(!std::is_void_v<detail::bits_of<T>>);
        if (count > UINT32_MAX) {
            throw std::length_error("small_array: more than 2^32 - 1 entries");
        }
        if (count == 0) {
            return;
        }
        const std::size_t words = (count * sizeof(T) + 7) / 8;
        if (tree_arena* arena = tree_arena::innermost()) {
            data_ = static_cast<T*>(arena->allocate_fresh(8 * words, detail::word_of(value)));
        } else {
            data_ = static_cast<T*>(std::malloc(8 * words));
            if (data_ == nullptr) {
                throw std::bad_alloc();
            }
            tree_arena::fill_words(data_, words, detail::word_of(value));
        }
        size_ = static_cast<std::uint32_t>(count);
    }

private:
    static constexpr bool word_sized = !std::is_void_v<detail::bits_of<T>>;

    // Writes `count` copies of value from `out` on. Entries smaller than a word (the tag
    // arrays' 2-byte tags) go four or more to one 8-byte store.
    static void fill(T* out, std::size_t count, const T& value)
    {
        if constexpr (word_sized && sizeof(T) < 8) {
            constexpr std::size_t per_word = 8 / sizeof(T);
            const std::uint64_t word = detail::word_of(value);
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
            return suite::bit_cast<detail::bits_of<T>>(value) == 0;
        } else {
            using bytes = std::array<std::byte, sizeof(T)>;
            return suite::bit_cast<bytes>(value) == bytes{};
        }
    }

    void release()
    {
        if (data_ != nullptr) {
            tree_allocator<T>().deallocate(data_, size_);
        }
    }

    T* data_ = nullptr;
    std::uint32_t size_ = 0;
};

// An array of `count` entries that all start as `fresh`, of a trivially copyable T of 1,
// 2, 4 or 8 bytes; its length is fixed when it is made. Inside an arena it comes from
// tree_arena::allocate_fresh, so that its pages that are never written take no memory
// of their own; on the heap the entries are written.
template <class T>
class fresh_array : public small_array<T> {
public:
    fresh_array() = default;
    fresh_array(std::size_t count, const T& fresh) : small_array<T>(count, fresh, typename small_array<T>::fresh_pages{}) {}
};

}  // namespace rangexor
