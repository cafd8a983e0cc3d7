// The trees' storage: zeroed arrays from the arena while one is open, from the heap
// otherwise, each going back where it came from (the sanitizer build reports a leak or a
// bad free if not), small arrays on a cache line of their own, and requests larger than
// a chunk served whole; the block trees' compact arrays, filled and moved; and the
// arrays whose entries start as a given value, whose untouched pages are shared.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "lazy_tag.hpp"
#include "tree_arena.hpp"

namespace {

using rangexor::tree_arena;
using rangexor::small_array;
using rangexor::lazy_tag;
using rangexor::tree_array;

bool all_zero(const tree_array<std::int32_t>& a)
{
    for (std::int32_t x : a) {
        if (x != 0) {
            return false;
        }
    }
    return true;
}

TEST(TreeArena, ZeroedStorageFromWhereItWasOpened)
{
    tree_array<std::int32_t> before(100);   // heap: no arena is open
    EXPECT_TRUE(all_zero(before));
    {
        const tree_arena arena;
        EXPECT_EQ(tree_arena::innermost(), &arena);
        EXPECT_FALSE(arena.owns(before.data()));

        tree_array<std::int32_t> inside(1000);
        EXPECT_TRUE(arena.owns(inside.data()));
        EXPECT_TRUE(all_zero(inside));

        // Arrays of up to a line sit at their own size's alignment, so none straddles two lines.
        for (std::size_t count : {1u, 2u, 3u, 4u, 7u, 16u}) {
            const tree_array<std::int32_t> small(count);
            const auto at = reinterpret_cast<std::uintptr_t>(small.data());
            EXPECT_EQ(at / 64, (at + count * sizeof(std::int32_t) - 1) / 64) << count;
        }

        // More than a chunk: served whole, zeroed, from a chunk of its own, and what
        // comes after it starts in another chunk.
        tree_array<std::int32_t> large((std::size_t{64} << 20) / sizeof(std::int32_t) + 1);
        EXPECT_TRUE(arena.owns(large.data()));
        EXPECT_TRUE(arena.owns(&large.back()));
        EXPECT_EQ(large.front(), 0);
        EXPECT_EQ(large.back(), 0);
        const tree_array<std::int32_t> next(1);
        EXPECT_TRUE(next.data() < large.data() || next.data() > &large.back());

        before.clear();   // the heap array goes back to the heap while the arena is open
        before.shrink_to_fit();
        EXPECT_EQ(before.data(), nullptr);
    }
    EXPECT_EQ(tree_arena::innermost(), nullptr);
    tree_array<std::int32_t> after(10);
    EXPECT_TRUE(all_zero(after));
}

// Counts that a run touches only in part stay out of the arena, zeroed.
TEST(TreeArena, SparseCountsOnTheHeap)
{
    const tree_arena arena;
    rangexor::sparse_array<std::int32_t> counts(1 << 20);
    EXPECT_FALSE(arena.owns(counts.data()));
    EXPECT_EQ(counts.front(), 0);
    EXPECT_EQ(counts.back(), 0);
    counts[12345] = 7;
    counts.resize(counts.size() + 1);   // grows through the same allocator, keeping its entries
    EXPECT_EQ(counts[12345], 7);
    EXPECT_EQ(counts.back(), 0);
}

TEST(TreeArena, InnerArenaClosesBackToTheOuterOne)
{
    const tree_arena outer;
    {
        const tree_arena inner;
        EXPECT_EQ(tree_arena::innermost(), &inner);
    }
    EXPECT_EQ(tree_arena::innermost(), &outer);
}

}  // namespace

namespace {

TEST(SmallArray, FilledEntriesAndMoves)
{
    static_assert(sizeof(small_array<std::int32_t>) == 16);
    const tree_arena arena;
    small_array<lazy_tag> tags(3);   // fresh tags: nothing pending
    ASSERT_EQ(tags.size(), 3u);
    for (const lazy_tag& t : tags) {
        EXPECT_FALSE(t.pending());
    }
    EXPECT_TRUE(arena.owns(tags.data()));

    // Tags are written four to a store, then one by one: every entry, and none beyond
    // (the arena's storage after an array is zero until something else takes it).
    for (std::size_t count : {1u, 4u, 7u, 13u}) {
        const small_array<lazy_tag> marked(count, lazy_tag{1, false});
        ASSERT_EQ(marked.size(), count);
        for (const lazy_tag& t : marked) {
            EXPECT_EQ(t.assign, 1) << count;
            EXPECT_FALSE(t.flip) << count;
        }
        const auto* after = reinterpret_cast<const std::uint16_t*>(marked.data() + count);
        if (count % 4 != 0) {
            EXPECT_EQ(*after, 0u) << count;
        }
    }
    const small_array<std::int32_t> sevens(5, 7);
    const small_array<std::int32_t> zeros(5);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(sevens[i], 7);
        EXPECT_EQ(zeros[i], 0);
    }

    small_array<std::int32_t> a(105, 3);
    a[104] = 9;
    small_array<std::int32_t> b(std::move(a));
    EXPECT_EQ(b.size(), 105u);
    EXPECT_EQ(b[50], 3);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
    a = std::move(b);
    EXPECT_EQ(a[104], 9);
    EXPECT_TRUE(b.empty());
    const small_array<std::int32_t> none(0, 5);
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(none.data(), nullptr);
}

template <class T>
bool all_equal(const rangexor::fresh_array<T>& a, const T& value)
{
    return std::all_of(a.begin(), a.end(), [&value](const T& x) { return std::bit_cast<std::uint16_t>(x) ==
                                                                       std::bit_cast<std::uint16_t>(value); });
}

bool all_equal(const rangexor::fresh_array<std::int32_t>& a, std::int32_t value)
{
    return std::all_of(a.begin(), a.end(), [value](std::int32_t x) { return x == value; });
}

// Small and large (mapped), in an arena and on the heap: every entry reads as the value
// given, writes stay in their own array even where two arrays share the pages they
// started from, and an odd count of 2-byte entries ends where it should.
TEST(FreshArray, EntriesStartAsGivenAndWritesStayTheirOwn)
{
    using rangexor::fresh_array;
    for (const bool in_arena : {false, true}) {
        std::optional<tree_arena> arena;
        if (in_arena) {
            arena.emplace();
        }
        for (std::size_t count : {1u, 3u, 1000u, 300001u}) {
            fresh_array<std::int32_t> a(count, -1);
            fresh_array<std::int32_t> b(count, -1);
            fresh_array<lazy_tag> t(count, lazy_tag{});
            ASSERT_EQ(a.size(), count);
            ASSERT_EQ(t.size(), count);
            EXPECT_TRUE(all_equal(a, -1)) << count;
            EXPECT_TRUE(all_equal(t, lazy_tag{})) << count;
            if (in_arena) {
                EXPECT_TRUE(arena->owns(a.data()) && arena->owns(&a[count - 1]));
            }
            a[0] = 5;
            a[count - 1] = 6;
            t[count / 2].flip = true;
            EXPECT_EQ(a[0], count == 1 ? 6 : 5);
            EXPECT_EQ(a[count - 1], 6);
            EXPECT_TRUE(all_equal(b, -1)) << count;
            EXPECT_TRUE(t[count / 2].pending());
            fresh_array<std::int32_t> moved(std::move(a));
            EXPECT_EQ(moved[count - 1], 6);
            EXPECT_EQ(a.size(), 0u);
            // A later array of the same value starts fresh, whatever the earlier ones hold.
            const fresh_array<std::int32_t> later(count + 7, -1);
            EXPECT_TRUE(all_equal(later, -1)) << count;
        }
        const fresh_array<std::int32_t> zero(4, 0);
        EXPECT_TRUE(all_equal(zero, 0));
    }
}

}  // namespace
