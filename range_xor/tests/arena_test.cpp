// The trees' storage: zeroed arrays from the arena while one is open, from the heap
// otherwise, each going back where it came from (the sanitizer build reports a leak or a
// bad free if not), small arrays on a cache line of their own, and requests larger than
// a chunk served whole.
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "tree_arena.hpp"

namespace {

using rangexor::tree_arena;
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
