// The trees' storage: zeroed arrays from the arena while one is open, from the heap
// otherwise, each going back where it came from (the sanitizer build reports a leak or a
// bad free if not), small arrays on a cache line of their own, and requests larger than
// a chunk served whole; and the block trees' compact arrays, which keep their entries
// through growth and moves.
#include <cstdint>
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

        // More than a chunk: served whole, zeroed, from a chunk of its own.
        tree_array<std::int32_t> large((std::size_t{64} << 20) / sizeof(std::int32_t) + 1);
        EXPECT_TRUE(arena.owns(large.data()));
        EXPECT_EQ(large.front(), 0);
        EXPECT_EQ(large.back(), 0);

        before.clear();   // the heap array goes back to the heap while the arena is open
        before.shrink_to_fit();
        EXPECT_EQ(before.data(), nullptr);
    }
    EXPECT_EQ(tree_arena::innermost(), nullptr);
    tree_array<std::int32_t> after(10);
    EXPECT_TRUE(all_zero(after));
}

// The arena's chunks start on a huge-page boundary (else no 2 MiB page fits where the
// trees begin); counts that a run touches only in part stay out of it, zeroed.
TEST(TreeArena, ChunksOnHugePageBoundariesAndSparseCountsOnTheHeap)
{
    const tree_arena arena;
    const tree_array<lazy_tag> first(1);
#if defined(__linux__)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first.data()) % (std::size_t{2} << 20), 0u);
#endif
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

TEST(SmallArray, ValuesSurviveGrowthAndMoves)
{
    static_assert(sizeof(small_array<std::int32_t>) == 16);
    const tree_arena arena;
    small_array<rangexor::lazy_tag> tags(3);   // fresh tags: nothing pending
    ASSERT_EQ(tags.size(), 3u);
    for (const rangexor::lazy_tag& t : tags) {
        EXPECT_FALSE(t.pending());
    }
    EXPECT_TRUE(arena.owns(tags.data()));

    // Tags are written several to a store, then one by one: every entry, and none beyond.
    small_array<lazy_tag> marked(7, lazy_tag{1, false});
    marked.resize(13, lazy_tag{-1, true});
    for (std::size_t i = 0; i < marked.size(); ++i) {
        EXPECT_EQ(marked[i].assign, i < 7 ? 1 : -1) << i;
        EXPECT_EQ(marked[i].flip, i >= 7) << i;
    }

    small_array<std::int32_t> a(2, 7);
    for (std::int32_t i = 0; i < 100; ++i) {   // through several reallocations
        a.push_back(i);
    }
    a.resize(105);   // new entries value-initialised
    ASSERT_EQ(a.size(), 105u);
    EXPECT_EQ(a[0], 7);
    EXPECT_EQ(a[1], 7);
    for (std::int32_t i = 0; i < 100; ++i) {
        ASSERT_EQ(a[2 + i], i);
    }
    EXPECT_EQ(a.back(), 0);

    small_array<std::int32_t> b(std::move(a));
    EXPECT_EQ(b.size(), 105u);
    EXPECT_EQ(b[50], 48);
    EXPECT_TRUE(a.empty());
    EXPECT_EQ(a.data(), nullptr);
    a = std::move(b);
    EXPECT_EQ(a[104], 0);
    EXPECT_TRUE(b.empty());
}

}  // namespace
