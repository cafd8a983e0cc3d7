// The trees against a plain statement of their node operations: every node entered and
// pushed, one step after the other, on plain vectors. The trees' own recursion is
// restructured for speed (inlined enter steps, branch-free child tests, an assignment
// that skips a push it overwrites), so after every operation of a seeded random sequence
// each field of the tree and of every block must equal the plain one, with the trees
// built on the heap and inside an arena.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"
#include "xor_stree.hpp"

namespace {

using rangexor::lazy_tag;
using rangexor::update_form;

namespace plain {

// One block as a lazy segment tree over size cells, a power of two. The root is node 1 and the
// children of v are 2v and 2v + 1, so the leaves are nodes size to 2 * size - 1 and entry 0 of
// both arrays is unused. ones[v] leaves out whatever is still pending in tag[v] until push settles
// it.
struct bits {
    std::vector<std::int32_t> ones;
    std::vector<lazy_tag> tag;
    std::int32_t size;

    bits(const std::vector<std::int32_t>& b, std::int32_t at, std::int32_t m) : ones(2 * m), tag(2 * m), size(m)
    {
        build(1, 0, m - 1, b, at);
    }

    // at is shared by the whole recursion and steps once per leaf; since the left half is built
    // first, the leaves take consecutive entries of b in order.
    void build(std::int32_t v, std::int32_t l, std::int32_t r, const std::vector<std::int32_t>& b, std::int32_t& at)
    {
        if (l == r) {
            ones[v] = b[at++];
            return;
        }
        const std::int32_t mid = (l + r) / 2;
        build(2 * v, l, mid, b, at);
        build(2 * v + 1, mid + 1, r, b, at);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    // Settles node v: hands its pending tag to the children, applies it to ones[v], then clears
    // it. Over 4 cells with 3 ones, a flip leaves 1 and an assignment of 1 leaves 4.
    void push(std::int32_t v, std::int32_t len)
    {
        lazy_tag& t = tag[v];
        // A leaf has no children: 2 * v would lie past the end of tag.
        if (len > 1) {
            if (t.assign != -1) {
                // An assignment overwrites whatever the children had pending, while a flip has to
                // be combined with it.
                tag[2 * v] = tag[2 * v + 1] = lazy_tag{t.assign, false};
            } else if (t.flip) {
                tag[2 * v].add_flip();
                tag[2 * v + 1].add_flip();
            }
        }
        if (t.assign != -1) {
            ones[v] = t.assign * len;
        } else if (t.flip) {
            ones[v] = len - ones[v];
        }
        t = lazy_tag{};
    }

    // kind 0: assign x, 1: flip; both enter and push every node the same way.
    void update(int kind, std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr, std::int8_t x)
    {
        // The push comes before the range test, so a child outside the range is settled too; its
        // parent adds up both children's ones afterwards and would otherwise read a stale count.
        push(v, r - l + 1);
        if (l > qr || r < ql) {
            return;
        }
        if (ql <= l && r <= qr) {
            if (kind == 0) {
                tag[v].assign = x;
            } else {
                tag[v].flip = true;
            }
            // The push above left the tag empty, so this one applies just the new operation and
            // moves it one level down at once, leaving ones[v] current for the parent.
            push(v, r - l + 1);
            return;
        }
        const std::int32_t mid = (l + r) / 2;
        update(kind, 2 * v, l, mid, ql, qr, x);
        update(kind, 2 * v + 1, mid + 1, r, ql, qr, x);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    std::int32_t sum(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        push(v, r - l + 1);
        if (ql <= l && r <= qr) {
            return ones[v];
        }
        if (r < ql || qr < l) {
            return 0;
        }
        const std::int32_t mid = (l + r) / 2;
        return sum(2 * v, l, mid, ql, qr) + sum(2 * v + 1, mid + 1, r, ql, qr);
    }

    // Counts the cells whose stored bit differs from the parity of block number j, which is the
    // plane's bit of every index in the block. An odd block therefore counts its zeros: 3 ones
    // among 4 cells give 1.
    std::int32_t count(std::int32_t j, std::int32_t len)
    {
        push(1, size);
        return j % 2 == 1 ? len - ones[1] : ones[1];
    }
};

// One bit plane: an upper tree whose lowest used nodes each stand for a whole block. Blocks hold
// the raw bits, but ones[v] up here counts bits already xored with the index bit. block_of[v] is
// the block's number, or -1 for a node without one. n must be a power of two, so that halving ends
// exactly at the block length.
template <update_form Form>
struct plane {
    std::int32_t n, built = 0;
    std::vector<bits> blocks;
    std::vector<std::int32_t> ones, block_of;
    std::vector<lazy_tag> tag;

    plane(const std::vector<std::int32_t>& b, std::int32_t bit)
        : n(static_cast<std::int32_t>(b.size())), ones(2 * b.size()), block_of(2 * b.size(), -1), tag(2 * b.size())
    {
        // The block length is 2^bit, capped at n. For n = 8 and bit 1 there are four blocks of 2;
        // for n = 4 and bit 10 there is a single block 0, which fits because that index bit is 0
        // in every cell. The shift is done in 64 bits, before the cap.
        build(1, 0, n - 1, static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{1} << bit, n)), b);
    }

    void build(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t m, const std::vector<std::int32_t>& b)
    {
        if (r - l < m) {
            blocks.emplace_back(b, l, m);
            // Blocks are numbered from left to right, so the number is l / m and its parity is the
            // index bit of this plane. Visiting the right half first would break every count.
            block_of[v] = built++;
            ones[v] = blocks.back().count(block_of[v], m);
            return;
        }
        const std::int32_t mid = (l + r) / 2;
        build(2 * v, l, mid, m, b);
        build(2 * v + 1, mid + 1, r, m, b);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    void push(std::int32_t v, std::int32_t len)
    {
        lazy_tag& t = tag[v];
        const std::int32_t j = block_of[v];
        if (t.assign == -1 && !t.flip) {
            return;
        }
        if (j == -1) {
            if (t.assign != -1) {
                tag[2 * v] = tag[2 * v + 1] = lazy_tag{t.assign, false};
                // Above the blocks, even and odd ones cover equally many cells, so assigning
                // either value makes half of the xored bits 1. With blocks of 2 and len 8,
                // assigning 1 gives 2 + 0 + 2 + 0 = 4.
                ones[v] = len >> 1;
            } else {
                tag[2 * v].add_flip();
                tag[2 * v + 1].add_flip();
                ones[v] = len - ones[v];
            }
        } else {
            // At a block the tag becomes an update of its full range inside the block's own tree,
            // and the count is taken again from its root. For a flip t.assign is -1, which kind 1
            // never reads.
            blocks[j].update(t.assign != -1 ? 0 : 1, 1, 0, blocks[j].size - 1, 0, len - 1, t.assign);
            ones[v] = blocks[j].count(j, len);
        }
        t = lazy_tag{};
    }

    void update(int kind, std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr, std::int32_t x)
    {
        push(v, r - l + 1);
        if (l > qr || r < ql) {
            return;
        }
        // An untagged form leaves no tag in the upper tree for its own kind of update: it walks
        // down to each block the range meets, even when the range covers the whole node. The other
        // kind still stops at covered nodes, so pushes must handle both tags in every form.
        const bool tags = kind == 0 ? Form != update_form::untagged_set : Form != update_form::untagged_inverse;
        if (tags && ql <= l && r <= qr) {
            if (kind == 0) {
                tag[v].assign = static_cast<std::int8_t>(x);
            } else {
                tag[v].flip = true;
            }
            push(v, r - l + 1);
            return;
        }
        const std::int32_t j = block_of[v];
        if (j == -1) {
            const std::int32_t mid = (l + r) / 2;
            update(kind, 2 * v, l, mid, ql, qr, x);
            update(kind, 2 * v + 1, mid + 1, r, ql, qr, x);
            ones[v] = ones[2 * v] + ones[2 * v + 1];
            return;
        }
        // The range is clipped to this node and shifted to start at the block's first cell: for a
        // block over 8 .. 11, the range 6 .. 9 becomes 0 .. 1.
        blocks[j].update(kind, 1, 0, blocks[j].size - 1, std::max(ql, l) - l, std::min(qr, r) - l, static_cast<std::int8_t>(x));
        ones[v] = blocks[j].count(j, r - l + 1);
    }

    std::int32_t sum(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        push(v, r - l + 1);
        if (qr < l || r < ql) {
            return 0;
        }
        if (ql <= l && r <= qr) {
            return ones[v];
        }
        const std::int32_t j = block_of[v];
        if (j == -1) {
            const std::int32_t mid = (l + r) / 2;
            return sum(2 * v, l, mid, ql, qr) + sum(2 * v + 1, mid + 1, r, ql, qr);
        }
        const std::int32_t c = std::max(ql, l), e = std::min(qr, r);
        const std::int32_t f = blocks[j].sum(1, 0, blocks[j].size - 1, c - l, e - l);
        // f counts raw ones in the overlap, so an odd block answers with the zeros instead: 3
        // cells with 1 one give 2.
        return j % 2 == 1 ? (e - c + 1) - f : f;
    }
};

}  // namespace plain

// Returns an empty string when the states agree, otherwise text naming the fields and indices that
// differ. The sizes are compared before the entries, so a mismatch is reported instead of read
// past.
template <class A, class B>
std::string differences(const A& got, const B& want)
{
    std::string out;
    auto array = [&out](const char* name, const auto& g, const auto& w) {
        if (g.size() != w.size()) {
            out += std::string(name) + ": size " + std::to_string(g.size()) + ", not " + std::to_string(w.size()) + "\n";
            return;
        }
        for (std::size_t v = 0; v < g.size(); ++v) {
            // Tags are compared and printed field by field; the choice is made at compile time
            // because std::to_string takes numbers, not a lazy_tag.
            if constexpr (std::is_same_v<std::decay_t<decltype(w[v])>, lazy_tag>) {
                if (g[v].assign != w[v].assign || g[v].flip != w[v].flip) {
                    out += std::string(name) + "[" + std::to_string(v) + "]: {" + std::to_string(g[v].assign) + ", " +
                           std::to_string(g[v].flip) + "}, not {" + std::to_string(w[v].assign) + ", " +
                           std::to_string(w[v].flip) + "}\n";
                }
            } else if (g[v] != w[v]) {
                out += std::string(name) + "[" + std::to_string(v) + "]: " + std::to_string(g[v]) + ", not " +
                       std::to_string(w[v]) + "\n";
            }
        }
    };
    // Must come before the loop over the blocks, which indexes want.blocks by the size of
    // got.blocks.
    if (got.n != want.n || got.built != want.built || got.blocks.size() != want.blocks.size()) {
        return "n, built or the number of blocks differ\n";
    }
    array("ones", got.ones, want.ones);
    array("block_of", got.block_of, want.block_of);
    array("tag", got.tag, want.tag);
    // Stops after the first block that differs, and skips the blocks entirely if the upper arrays
    // already do, which keeps the report short.
    for (std::size_t j = 0; j < got.blocks.size() && out.empty(); ++j) {
        if (got.blocks[j].size != want.blocks[j].size) {
            return "size of block " + std::to_string(j) + " differs\n";
        }
        array(("block " + std::to_string(j) + " ones").c_str(), got.blocks[j].ones, want.blocks[j].ones);
        array(("block " + std::to_string(j) + " tag").c_str(), got.blocks[j].tag, want.blocks[j].tag);
    }
    return out;
}

// Left undefined in general, so a tree type without a plain counterpart fails to compile. The
// specialization carries the update form over, since the form decides which tags each step leaves
// behind.
template <class Tree>
struct plain_of;
template <update_form Form>
struct plain_of<rangexor::xor_stree<Form>> {
    using type = plain::plane<Form>;
};

template <class Tree>
class TreeState : public ::testing::Test {};
using forms = ::testing::Types<rangexor::xor_stree<update_form::untagged_set>,
                               rangexor::xor_stree<update_form::untagged_inverse>, rangexor::xor_stree<update_form::tagged>>;
TYPED_TEST_SUITE(TreeState, forms);

TYPED_TEST(TreeState, EveryFieldAsThePlainStepsLeaveIt)
{
    using plain_tree = typename plain_of<TypeParam>::type;
    // The last seed builds a tree large enough for the arena to map its block numbers
    // and tags from shared pages instead of writing them.
    constexpr std::uint64_t last = 401;
    for (std::uint64_t seed = 1; seed <= last; ++seed) {
        support::rng g(seed);
        // Both trees number their nodes by halving, so n has to be a power of two. The bit drawn
        // next can ask for blocks longer than n, which covers the cap to a single block.
        const std::int32_t n = seed == last ? std::int32_t{1} << 15 : std::int32_t{1} << g.uniform(0, 8);
        const auto bit = static_cast<std::int32_t>(g.uniform(0, 10));
        std::vector<std::int32_t> b(static_cast<std::size_t>(n));
        for (auto& x : b) {
            x = static_cast<std::int32_t>(g.uniform(0, 1));
        }
        const bool in_arena = seed == last || g.chance(1, 2);
        // Declared before the tree so that it is destroyed after it: the tree has to give its
        // arrays back while the arena still exists.
        std::optional<rangexor::tree_arena> arena;
        if (in_arena) {
            arena.emplace();
        }
        TypeParam tree(b, bit);
        plain_tree want(b, bit);
        std::string log = "seed " + std::to_string(seed) + ", n " + std::to_string(n) + ", b " + std::to_string(bit) +
                          (in_arena ? ", in an arena" : ", on the heap") + "\n";
        ASSERT_EQ(differences(tree, want), "") << log;
        for (int k = 0; k < 40; ++k) {
            // The ends may fall outside 0 .. n - 1 on either side, so clipping is tested along
            // with the walks.
            auto ql = static_cast<std::int32_t>(g.uniform(-2, n + 1));
            auto qr = static_cast<std::int32_t>(g.uniform(-2, n + 1));
            if (ql > qr && !g.chance(1, 8)) {   // a few empty ranges stay
                std::swap(ql, qr);
            }
            const auto kind = g.uniform(0, 2);
            const auto x = static_cast<std::int32_t>(g.uniform(0, 1));
            // Logged before the operation runs, so the last line of a failure message is the
            // operation that caused it.
            log += std::to_string(kind) + " [" + std::to_string(ql) + ", " + std::to_string(qr) + "] " +
                   std::to_string(x) + "\n";
            if (kind == 0) {
                // A sum also pushes tags on its way, so it changes the state and is followed by
                // the same full comparison as an update.
                ASSERT_EQ(tree.q_sum(1, 0, n - 1, ql, qr), want.sum(1, 0, n - 1, ql, qr)) << log;
            } else if (kind == 1) {
                tree.q_set(1, 0, n - 1, ql, qr, x);
                // The plain update numbers its kinds from 0: an assignment is 1 in this loop and 0
                // there, a flip 2 and 1.
                want.update(0, 1, 0, n - 1, ql, qr, x);
            } else {
                tree.q_inverse(1, 0, n - 1, ql, qr);
                want.update(1, 1, 0, n - 1, ql, qr, 0);
            }
            ASSERT_EQ(differences(tree, want), "") << log;
        }
    }
}

// The tagged revisions answer a query by one walk over a group of planes at once
// (q_sum_group, q_update_group): each plane's tree must end every operation exactly as
// its own walk would leave it, whichever planes of the group an update reaches, whatever
// bit each is given, and down into the blocks of planes whose blocks are larger or
// smaller than the shared part of the walk.
TEST(TreeStateGroups, EachPlaneAsItsOwnWalkLeavesIt)
{
    using tree = rangexor::xor_stree<update_form::tagged>;
    using plain_tree = plain::plane<update_form::tagged>;
    constexpr std::uint64_t last = 301;
    for (std::uint64_t seed = 1; seed <= last; ++seed) {
        support::rng g(seed);
        const std::int32_t n = seed == last ? std::int32_t{1} << 14 : std::int32_t{1} << g.uniform(0, 9);
        const auto first = static_cast<std::int32_t>(g.uniform(0, 9));
        const auto count = static_cast<int>(g.uniform(1, tree::group_max));
        // Declared before the vector of trees for the same reason as in the test above: the trees
        // must be destroyed first.
        std::optional<rangexor::tree_arena> arena;
        if (seed == last || g.chance(1, 2)) {
            arena.emplace();
        }
        std::vector<tree> trees;
        std::vector<plain_tree> want;
        trees.reserve(static_cast<std::size_t>(count));
        want.reserve(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            std::vector<std::int32_t> b(static_cast<std::size_t>(n));
            for (auto& x : b) {
                x = static_cast<std::int32_t>(g.uniform(0, 1));
            }
            // Tree i is plane first + i, so the group covers consecutive bits and the block length
            // doubles from one tree to the next until it reaches n.
            trees.emplace_back(b, first + i);
            want.emplace_back(b, first + i);
        }
        std::string log = "seed " + std::to_string(seed) + ", n " + std::to_string(n) + ", planes " +
                          std::to_string(first) + " .. " + std::to_string(first + count - 1) + "\n";
        for (int k = 0; k < 40; ++k) {
            auto ql = static_cast<std::int32_t>(g.uniform(-2, n + 1));
            auto qr = static_cast<std::int32_t>(g.uniform(-2, n + 1));
            if (ql > qr && !g.chance(1, 8)) {
                std::swap(ql, qr);
            }
            const auto kind = g.uniform(0, 2);
            // An update reaches a random non-empty subset of the group, in plane order.
            tree* taking[tree::group_max];
            std::int32_t bits[tree::group_max];
            // Maps a place in the compact arrays passed to the group call back to its plane: if
            // planes 0 and 2 of the group are taken, reached is 0, 2 and bits[1] belongs to plane
            // 2.
            int reached[tree::group_max];
            int taken = 0;
            for (int i = 0; i < count; ++i) {
                // A sum takes every plane. An update takes each with chance 2/3, and the last one
                // for certain if none was taken before it, so the subset is never empty.
                if (kind == 0 || g.chance(2, 3) || (taken == 0 && i == count - 1)) {
                    reached[taken] = i;
                    taking[taken] = &trees[static_cast<std::size_t>(i)];
                    bits[taken] = static_cast<std::int32_t>(g.uniform(0, 1));
                    ++taken;
                }
            }
            log += std::to_string(kind) + " [" + std::to_string(ql) + ", " + std::to_string(qr) + "] planes";
            for (int t = 0; t < taken; ++t) {
                log += " " + std::to_string(first + reached[t]) + (kind == 1 ? "=" + std::to_string(bits[t]) : "");
            }
            log += "\n";
            if (kind == 0) {
                std::int32_t counts[tree::group_max];
                tree::q_sum_group(taking, taken, ql, qr, counts);
                for (int t = 0; t < taken; ++t) {
                    ASSERT_EQ(counts[t], want[static_cast<std::size_t>(reached[t])].sum(1, 0, n - 1, ql, qr))
                        << log << "plane " << first + reached[t];
                }
            } else {
                // A null pointer in place of the bits asks for a flip; otherwise bits[t] is the
                // value assigned in the plane of taking[t].
                tree::q_update_group(taking, taken, ql, qr, kind == 1 ? bits : nullptr);
                for (int t = 0; t < taken; ++t) {
                    want[static_cast<std::size_t>(reached[t])].update(kind == 1 ? 0 : 1, 1, 0, n - 1, ql, qr,
                                                                      kind == 1 ? bits[t] : 0);
                }
            }
            // Compares all planes of the group, not just those reached, so an update that spills
            // into a plane left out of taking is caught as well.
            for (int i = 0; i < count; ++i) {
                ASSERT_EQ(differences(trees[static_cast<std::size_t>(i)], want[static_cast<std::size_t>(i)]), "")
                    << log << "plane " << first + i;
            }
        }
    }
}

}  // namespace
