// The two trees on the small cases whose every count and tag can be worked out by hand.
#include <array>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "bit_stree.hpp"
#include "xor_stree.hpp"

namespace rangexor {
namespace {

// Builds a tree over the given bits, with node 1 as the root over [0, size - 1]. The build moves
// the cursor forward as it reads, so its final place shows that each bit was consumed exactly
// once. The check is an EXPECT because gtest's ASSERT macros need a function returning void.
bit_stree built_bits(const std::vector<std::int32_t>& bits)
{
    bit_stree t(static_cast<std::int32_t>(bits.size()));
    const std::int32_t* cursor = bits.data();
    t.build(1, 0, t.size - 1, cursor);
    EXPECT_EQ(cursor, bits.data() + bits.size());
    return t;
}

// An assign of -1 means that no assignment is pending, so is(t, -1, false) asks for a clear tag.
bool is(const lazy_tag& t, int assign, bool flip) { return t.assign == assign && t.flip == flip; }

TEST(BitTree, SizeFourBuildFlipAssign)
{
    bit_stree t = built_bits({1, 0, 1, 1});
    // Node 1 covers [0, 3], node 2 covers [0, 1] and node 3 covers [2, 3].
    EXPECT_EQ(t.ones[1], 3);
    EXPECT_EQ(t.ones[2], 1);
    EXPECT_EQ(t.ones[3], 2);
    EXPECT_EQ(t._sum(1, 0, 3, 0, 3), 3);
    t.inverse(1, 0, 3, 1, 2);   // 1 1 0 1
    EXPECT_EQ(t._sum(1, 0, 3, 2, 2), 0);
    EXPECT_EQ(t._sum(1, 0, 3, 0, 3), 3);
    t.set(1, 0, 3, 0, 1, 0);    // 0 0 0 1
    EXPECT_EQ(t._sum(1, 0, 3, 0, 3), 1);
    EXPECT_EQ(t._sum(1, 0, 3, 3, 3), 1);
}

TEST(BitTree, CoveringAssignLeavesChildrenTaggedAndStale)
{
    bit_stree t = built_bits({1, 0, 0, 0});
    // The root is covered, so its tag is handed to both children within the same call: its own
    // count is current and its own tag is clear again.
    t.set(1, 0, 3, 0, 3, 1);
    EXPECT_EQ(t.ones[1], 4);
    EXPECT_TRUE(is(t.tag[1], -1, false));
    EXPECT_TRUE(is(t.tag[2], 1, false));
    EXPECT_TRUE(is(t.tag[3], 1, false));
    EXPECT_EQ(t.ones[2], 1);   // old counts until something enters the children
    EXPECT_EQ(t.ones[3], 0);
    // A query also writes: entering node 3 applies its pending assignment, which is why ones[3]
    // changes from 0 to 2 across this line.
    EXPECT_EQ(t._sum(1, 0, 3, 2, 3), 2);
    EXPECT_EQ(t.ones[3], 2);
}

TEST(BitTree, PushComposesTags)
{
    bit_stree t = built_bits({0, 0, 0, 0});
    // Tags are written directly, bypassing set and inverse, so that push alone decides how an
    // incoming operation combines with one already waiting.
    t.tag[2] = lazy_tag{1, false};   // pending assignment of 1 ...
    t.tag[3] = lazy_tag{-1, true};   // ... and a pending flip
    t.tag[1].flip = true;            // the parent hands both a flip
    t.push(1, 4);
    EXPECT_TRUE(is(t.tag[2], 0, false));    // flip of "assign 1" is "assign 0"
    EXPECT_TRUE(is(t.tag[3], -1, false));   // two flips cancel
    t.tag[1].assign = 1;                    // an assignment overrides whatever was pending
    t.push(1, 4);
    EXPECT_TRUE(is(t.tag[2], 1, false));
    EXPECT_TRUE(is(t.tag[3], 1, false));
    EXPECT_EQ(t.ones[1], 4);
}

TEST(BitTree, SizeOneAndRangesOutside)
{
    bit_stree t = built_bits({0});
    // Node 1 is root and leaf at once. With two tag entries, nodes 2 and 3 do not exist, so the
    // push may change only the count, from 0 to 1 - 0.
    t.tag[1].flip = true;
    t.push(1, 1);
    EXPECT_EQ(t.ones[1], 1);
    EXPECT_EQ(t.tag.size(), 2u);   // a leaf root has no children to touch
    t.set(1, 0, 0, 0, 0, 0);
    EXPECT_EQ(t._sum(1, 0, 0, 0, 0), 0);
    t.inverse(1, 0, 0, 0, 0);
    EXPECT_EQ(t._sum(1, 0, 0, 0, 0), 1);

    bit_stree w = built_bits({1, 1, 1, 1});
    EXPECT_EQ(w._sum(1, 0, 3, 4, 9), 0);
    EXPECT_EQ(w._sum(1, 0, 3, -5, -1), 0);
    EXPECT_EQ(w._sum(1, 0, 3, 2, 1), 0);   // empty range
    // Both updates miss [0, 3] entirely, so all four ones must survive; the last query is wider
    // than the tree and counts just the positions that exist.
    w.set(1, 0, 3, 4, 9, 0);
    w.inverse(1, 0, 3, -3, -1);
    EXPECT_EQ(w._sum(1, 0, 3, 0, 3), 4);
    EXPECT_EQ(w._sum(1, 0, 3, -100, 100), 4);
}

// Takes the tree by non-const reference because q_sum pushes pending tags on its way down. Checks
// of stale counts or waiting tags therefore have to come before this call.
template <class Tree>
void expect_sums(Tree& t, std::vector<std::array<int, 3>> cases)
{
    for (auto [l, r, want] : cases) {
        EXPECT_EQ(t.q_sum(1, 0, t.n - 1, l, r), want) << "[" << l << ", " << r << "]";
    }
}

template <class Tree>
class PlaneTree : public ::testing::Test {};
using forms = ::testing::Types<xor_stree<update_form::untagged_set>, xor_stree<update_form::untagged_inverse>,
                               xor_stree<update_form::tagged>>;
TYPED_TEST_SUITE(PlaneTree, forms);

TYPED_TEST(PlaneTree, TwoBlocksOfTwo)
{
    // Plane 1 has blocks of 2^1 positions, so four positions give two blocks. Block j sits at node
    // 2 + j, the offset being the number of blocks.
    TypeParam t({1, 0, 0, 1}, 1);
    EXPECT_EQ(t.built, 2);
    EXPECT_EQ(t.blocks.size(), 2u);
    EXPECT_EQ(t.block_of[2], 0);
    EXPECT_EQ(t.block_of[3], 1);
    for (int v : {0, 1, 4, 5, 6, 7}) {
        EXPECT_EQ(t.block_of[v], -1) << v;
    }
    EXPECT_EQ(t.ones[2], 1);
    EXPECT_EQ(t.ones[3], 1);   // odd block: 2 - 1
    EXPECT_EQ(t.ones[1], 2);
    expect_sums(t, {{0, 3, 2}, {0, 1, 1}, {2, 3, 1}});
    // The raw bits become 1 1 1 1. Block 0 counts 2, while odd block 1 counts 2 - 2 = 0, so the
    // total stays 2.
    t.q_inverse(1, 0, 3, 1, 2);
    expect_sums(t, {{0, 3, 2}, {0, 1, 2}, {2, 3, 0}});
    t.q_set(1, 0, 3, 0, 3, 0);
    expect_sums(t, {{0, 3, 2}, {2, 3, 2}, {1, 1, 0}});
}

TYPED_TEST(PlaneTree, CoveringSetTagsOrWalksByForm)
{
    TypeParam t({1, 0, 0, 1}, 1);
    t.q_inverse(1, 0, 3, 1, 2);   // bits 1 1 1 1: block counts 2 and 0
    t.q_set(1, 0, 3, 0, 3, 0);
    // When q_set tags, the root takes half its length, 4 / 2, and leaves the assignment waiting on
    // the block nodes. Otherwise it walks into both blocks, whose counts become 0 and 2 - 0, and
    // no tag remains.
    if constexpr (TypeParam::tags_set) {
        EXPECT_EQ(t.ones[1], 2);
        EXPECT_TRUE(is(t.tag[2], 0, false));
        EXPECT_TRUE(is(t.tag[3], 0, false));
        EXPECT_EQ(t.ones[2], 2);   // stale until entered
        EXPECT_EQ(t.ones[3], 0);
    } else {
        for (int v = 1; v < 8; ++v) {
            EXPECT_TRUE(is(t.tag[v], -1, false)) << v;
        }
        EXPECT_EQ(t.ones[2], 0);
        EXPECT_EQ(t.ones[3], 2);
        EXPECT_EQ(t.ones[1], 2);
    }
    // The forms differ only in when work is done, so the answers must agree.
    expect_sums(t, {{0, 3, 2}, {2, 3, 2}, {1, 1, 0}});
}

TYPED_TEST(PlaneTree, CoveringInverseTagsOrWalksByForm)
{
    TypeParam t({1, 1, 0, 0, 0, 0, 0, 0}, 1);   // blocks 11 00 00 00 -> counts 2 2 0 2
    EXPECT_EQ(t.ones[1], 6);
    t.q_inverse(1, 0, 7, 0, 3);                 // node 2 covers [0, 3]
    // Node 2 held 2 + 2 = 4, so a tagged flip makes it 4 - 4 = 0 without opening a block. The
    // walking form reaches the same total from the blocks: raw 00 gives 0, and raw 11 in the odd
    // block gives 2 - 2.
    if constexpr (TypeParam::tags_inverse) {
        EXPECT_EQ(t.ones[2], 0);   // c -> len - c at once
        EXPECT_TRUE(is(t.tag[4], -1, true));
        EXPECT_TRUE(is(t.tag[5], -1, true));
    } else {
        EXPECT_TRUE(is(t.tag[4], -1, false));
        EXPECT_TRUE(is(t.tag[5], -1, false));
        EXPECT_EQ(t.ones[4], 0);
        EXPECT_EQ(t.ones[5], 0);
    }
    expect_sums(t, {{0, 7, 2}, {0, 1, 0}, {2, 3, 0}, {4, 7, 2}});
}

TYPED_TEST(PlaneTree, PlaneZeroCountsOddPositions)
{
    // In plane 0 each position is its own block, so with all raw bits zero the count at position p
    // is p & 1.
    TypeParam t({0, 0, 0, 0}, 0);
    EXPECT_EQ(t.built, 4);
    for (int v = 4; v < 8; ++v) {
        EXPECT_EQ(t.block_of[v], v - 4);
    }
    EXPECT_EQ(t.ones[4], 0);
    EXPECT_EQ(t.ones[5], 1);
    EXPECT_EQ(t.ones[6], 0);
    EXPECT_EQ(t.ones[7], 1);
    EXPECT_EQ(t.ones[2], 1);
    EXPECT_EQ(t.ones[3], 1);
    expect_sums(t, {{0, 3, 2}, {1, 1, 1}, {2, 2, 0}});
}

TYPED_TEST(PlaneTree, OneBlockWhenPlaneExceedsSize)
{
    // Since 4 >> 5 is 0, the block count is raised to 1 and the block size is capped at 4. The
    // root is then itself the block node, and block 0 is even, so counts are the plain number of
    // 1-bits.
    TypeParam t({1, 0, 1, 1}, 5);
    EXPECT_EQ(t.block_of[1], 0);
    // Fatal on failure, because the next line indexes blocks[0].
    ASSERT_EQ(t.blocks.size(), 1u);
    EXPECT_EQ(t.blocks[0].size, 4);
    expect_sums(t, {{0, 3, 3}, {1, 2, 1}, {-7, 99, 3}});
}

TYPED_TEST(PlaneTree, CoveringSetGivesHalfForEitherBit)
{
    // The total is 4 for either bit, so only the single-block ranges tell them apart: x = 0 gives
    // 0 and 2, x = 1 gives 2 and 0.
    for (int x : {0, 1}) {
        TypeParam t({1, 1, 1, 1, 0, 0, 0, 0}, 1);
        t.q_set(1, 0, 7, 0, 7, x);
        EXPECT_EQ(t.ones[1], 4) << x;
        expect_sums(t, {{0, 7, 4}, {0, 1, 2 * x}, {2, 3, 2 - 2 * x}});
    }
}

// These checks run at compile time. The trees own their storage and can only be moved, which is
// how xor_stree's build places each finished block into its array.
TEST(Trees, CannotBeCopied)
{
    static_assert(!std::is_copy_constructible_v<bit_stree> && !std::is_copy_assignable_v<bit_stree>);
    static_assert(std::is_nothrow_move_constructible_v<bit_stree>);
    static_assert(!std::is_copy_constructible_v<xor_stree<update_form::tagged>>);
    static_assert(!std::is_copy_assignable_v<xor_stree<update_form::tagged>>);
    static_assert(std::is_nothrow_move_constructible_v<xor_stree<update_form::tagged>>);
}

}  // namespace
}  // namespace rangexor
