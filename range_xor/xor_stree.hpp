// xor_stree: one bit plane b of the range-XOR array. For positions 0 .. n-1 it keeps bit
// b of each value and answers how many positions p of a range have bit b of
// (value_p XOR p) set, under range assignment and range inversion of that bit.
//
// Its leaves are blocks of m = 2^b positions (one block of all n when n <= 2^b). Inside
// a block every position has the same bit b, the lowest bit of the block number, so a
// block's count is its number of 1-bits, complemented for odd blocks. The raw bits of
// each block live in a bit_stree; above the blocks every node holds as many positions
// with bit b set as clear, so assigning either bit to such a node leaves it at half.
//
// The update form, fixed at compile time, decides whether a node that an update covers
// is settled by a tag (O(log n)) or walked down to every block it touches.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "bit_stree.hpp"
#include "child_split.hpp"
#include "lazy_tag.hpp"
#include "node_interval.hpp"
#include "suite/bits.hpp"
#include "tree_arena.hpp"

namespace rangexor {

enum class update_form {
    untagged_set,       // q_set walks down to the blocks; q_inverse tags covered nodes
    untagged_inverse,   // q_inverse walks down to the blocks; q_set tags covered nodes
    tagged,             // both tag covered nodes
};

template <update_form Form>
struct xor_stree {
    static constexpr bool tags_set = Form != update_form::untagged_set;
    static constexpr bool tags_inverse = Form != update_form::untagged_inverse;

    std::int32_t n = 0;                  // positions; a power of two
    std::int32_t built = 0;              // blocks built so far
    tree_array<bit_stree> blocks;        // one per block, in position order
    sparse_array<std::int32_t> ones;     // XORed count of node v, as far as applied to v
    fresh_array<std::int32_t> block_of;  // block number at a block node, -1 elsewhere
    fresh_array<lazy_tag> tag;           // operation pending at node v

    // Builds plane b over bits.size() positions (a power of two); bits[p] is 0 or 1.
    xor_stree(const std::vector<std::int32_t>& bits, std::int32_t b)
        : n(static_cast<std::int32_t>(bits.size())),
          built(0),
          blocks(static_cast<std::size_t>(std::max<std::int32_t>(n >> b, 1))),
          ones(2 * bits.size()),
          block_of(2 * bits.size(), -1),
          tag(2 * bits.size(), lazy_tag{})
    {
        const auto m = static_cast<std::int32_t>(std::min<std::int64_t>(std::int64_t{1} << b, n));
        build(1, 0, n - 1, m, bits);
    }

    xor_stree(const xor_stree&) = delete;
    xor_stree& operator=(const xor_stree&) = delete;
    xor_stree(xor_stree&&) noexcept = default;
    xor_stree& operator=(xor_stree&&) noexcept = default;

    void build(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t m, const std::vector<std::int32_t>& bits)
    {
        if (r - l < m) {
            bit_stree block(m);
            const std::int32_t* cursor = bits.data() + l;
            block.build(1, 0, m - 1, cursor);
            const std::int32_t j = built;
            blocks[j] = std::move(block);
            block_of[v] = j;
            ones[v] = block_count(j, m);
            built = j + 1;
            return;
        }
        const std::int32_t mid = midpoint(l, r);
        build(2 * v, l, mid, m, bits);
        build(2 * v + 1, mid + 1, r, m, bits);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    // The XORed count of block j, whose node covers len positions.
    std::int32_t block_count(std::int32_t j, std::int32_t len) { return block_count(blocks[j], j, len); }

    void push(std::int32_t v, std::int32_t len) { push(make_walk(0, -1), v, len); }

    void q_set(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr, std::int32_t x)
    {
        const walk w = make_walk(ql, qr, x);
        if (v == 1) {
            prefetch_paths(w);
        }
        enter_set(w, v, l, r);
    }

    void q_inverse(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        const walk w = make_walk(ql, qr);
        if (v == 1) {
            prefetch_paths(w);
        }
        enter_inverse(w, v, l, r);
    }

    std::int32_t q_sum(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        const walk w = make_walk(ql, qr);
        if (v == 1) {
            prefetch_paths(w);
        }
        return enter_sum(w, v, l, r);
    }

    // Group walks (tagged form only): one operation over [ql, qr] applied to several
    // planes at once, the planes given in ascending b (so in ascending block size), all of
    // the same size n. Every tree receives exactly the pushes, settlements and counts its
    // own q_sum, q_set or q_inverse from the root would give it, in the same order; what
    // the planes share is the walk itself: where the range meets each node is worked out
    // once for all of them, as long as the node lies above the blocks of every plane of
    // the group. Below that, each plane goes on by its own walk.
    static constexpr int group_max = 4;

    // counts[i] = the count of planes[i] over [ql, qr]; count of planes 1 .. group_max.
    static void q_sum_group(xor_stree* const* planes, int count, std::int32_t ql, std::int32_t qr,
                            std::int32_t* counts)
    {
        static_assert(Form == update_form::tagged, "only the tagged form walks planes in groups");
        const group g = make_group(planes, count, ql, qr, nullptr);
        const std::int32_t n = planes[0]->n;
        for (int i = 0; i < count; ++i) {
            counts[i] = 0;
            push(g.w[i], 1, n);
        }
        if (qr < 0 || n - 1 < ql) {
            return;
        }
        if (ql <= 0 && n - 1 <= qr) {
            for (int i = 0; i < count; ++i) {
                counts[i] = g.w[i].ones[1];
            }
            return;
        }
        group_sum(g, 1, 0, n - 1, counts);
    }

    // Bit bits[i] assigned to [ql, qr] in planes[i] (q_set), or, without bits, the range
    // inverted in each plane (q_inverse).
    static void q_update_group(xor_stree* const* planes, int count, std::int32_t ql, std::int32_t qr,
                               const std::int32_t* bits)
    {
        static_assert(Form == update_form::tagged, "only the tagged form walks planes in groups");
        const group g = make_group(planes, count, ql, qr, bits);
        const std::int32_t n = planes[0]->n;
        if (bits != nullptr) {
            group_enter<true>(g, 1, 0, n - 1);
        } else {
            group_enter<false>(g, 1, 0, n - 1);
        }
    }

private:
    // What the nodes of one operation share. Block nodes are the nodes of m positions;
    // they sit on one level, left to right, so block j is at node first + j, which is
    // what block_of holds there.
    struct walk {
        std::int32_t* ones;
        lazy_tag* tag;
        bit_stree* blocks;
        std::int32_t m;       // positions per block
        std::int32_t first;   // node of block 0 (= number of blocks)
        std::int32_t ql, qr;
        std::int32_t x;       // the bit an assignment gives, kept here rather than passed down
    };

    walk make_walk(std::int32_t ql, std::int32_t qr, std::int32_t x = 0)
    {
        const auto count = static_cast<std::int32_t>(blocks.size());
        return {ones.data(), tag.data(), blocks.data(), n >> suite::countr_zero(static_cast<std::uint32_t>(count)),
                count, ql, qr, x};
    }

    // Depth (counted through the plane tree into the blocks) from which the boundary
    // paths are prefetched; the levels above (some 100 KiB of a plane tree's counts and
    // tags) stay in the second-level cache.
    static constexpr int prefetch_from = 14;

    // A hint only: the address need not be valid. On x86 the prefetch is an asm statement
    // of its own, so the address folds into its operand; elsewhere the empty asm takes the
    // address as an input, so GCC cannot drop a loop of prefetches as one without effects.
    RANGEXOR_INLINE static void prefetch(std::uintptr_t address)
    {
#if defined(__GNUC__) && defined(__x86_64__)
        asm volatile("prefetcht0 %0" ::"m"(*reinterpret_cast<const char*>(address)));
#elif defined(__GNUC__)
        __builtin_prefetch(reinterpret_cast<const void*>(address));
        asm volatile("" ::"r"(address));
#else
        (void)address;
#endif
    }

    // Asks for the lines that an operation from the root over [ql, qr] will need deep
    // down: the two boundary paths through the plane tree from depth prefetch_from on,
    // the two boundary blocks' objects, and the same paths inside those blocks. The
    // blocks' arrays are found by the stride of the first two (the arena lays blocks out
    // one after the other); elsewhere the guess is merely wasted. Both paths are walked
    // in one loop, up from the blocks.
    void prefetch_paths(const walk& w) const
    {
        const int block_depth = suite::countr_zero(static_cast<std::uint32_t>(w.first));
        const int b = suite::countr_zero(static_cast<std::uint32_t>(w.m));
        const auto base = reinterpret_cast<std::uintptr_t>(blocks[0].ones.data());
        const std::uintptr_t tag_offset = reinterpret_cast<std::uintptr_t>(blocks[0].tag.data()) - base;
        const std::uintptr_t stride = w.first > 1 ? reinterpret_cast<std::uintptr_t>(blocks[1].ones.data()) - base : 0;
        const auto ones = reinterpret_cast<std::uintptr_t>(w.ones);
        const auto tags = reinterpret_cast<std::uintptr_t>(w.tag);
        const auto objects = reinterpret_cast<std::uintptr_t>(w.blocks);
        const auto lo = static_cast<std::uint32_t>(std::clamp(w.ql, 0, n - 1));
        const auto hi = static_cast<std::uint32_t>(std::clamp(w.qr, 0, n - 1));
        // The path's node at depth d is (n + p) >> (depth - d): walk it up from the blocks.
        std::uint32_t node_lo = (static_cast<std::uint32_t>(n) + lo) >> b;
        std::uint32_t node_hi = (static_cast<std::uint32_t>(n) + hi) >> b;
        for (int d = block_depth; d >= std::min(prefetch_from, block_depth); --d, node_lo >>= 1, node_hi >>= 1) {
            prefetch(ones + 4 * std::uintptr_t{node_lo});
            prefetch(tags + 2 * std::uintptr_t{node_lo});
            prefetch(ones + 4 * std::uintptr_t{node_hi});
            prefetch(tags + 2 * std::uintptr_t{node_hi});
        }
        // Each boundary block's object, and its sibling's (entered too, and pushed into as
        // a whole): the object and the top of its arrays.
        const std::uint32_t j_lo = lo >> b;
        const std::uint32_t j_hi = hi >> b;
        const auto object = [objects](std::uint32_t j) {
            prefetch(objects + j * sizeof(bit_stree));
            prefetch(objects + j * sizeof(bit_stree) + sizeof(bit_stree) - 1);
        };
        object(j_lo);
        object(j_lo ^ 1);
        object(j_hi);
        object(j_hi ^ 1);
        prefetch(base + (j_lo ^ 1) * stride + 4);
        prefetch(base + (j_lo ^ 1) * stride + tag_offset + 2);
        prefetch(base + (j_hi ^ 1) * stride + 4);
        prefetch(base + (j_hi ^ 1) * stride + tag_offset + 2);
        const std::uintptr_t block_lo = base + j_lo * stride;
        const std::uintptr_t block_hi = base + j_hi * stride;
        const auto low_bits = static_cast<std::uint32_t>(w.m - 1);
        std::uint32_t leaf_lo = static_cast<std::uint32_t>(w.m) | (lo & low_bits);
        std::uint32_t leaf_hi = static_cast<std::uint32_t>(w.m) | (hi & low_bits);
        for (int d = b; d >= std::max(prefetch_from - block_depth, 0); --d, leaf_lo >>= 1, leaf_hi >>= 1) {
            prefetch(block_lo + 4 * std::uintptr_t{leaf_lo});
            prefetch(block_lo + tag_offset + 2 * std::uintptr_t{leaf_lo});
            prefetch(block_hi + 4 * std::uintptr_t{leaf_hi});
            prefetch(block_hi + tag_offset + 2 * std::uintptr_t{leaf_hi});
        }
    }

    static std::int32_t block_count(bit_stree& block, std::int32_t j, std::int32_t len)
    {
        block.push(1, block.size);
        const std::int32_t c = block.ones[1];
        return (j & 1) != 0 ? len - c : c;
    }

    // Applies block node v's pending tag to its block.
    static void push_block(const walk& w, std::int32_t v, std::int32_t len)
    {
        lazy_tag& t = w.tag[v];
        const std::int32_t j = v - w.first;
        bit_stree& block = w.blocks[j];
        if (t.assign != -1) {
            block.set(1, 0, block.size - 1, 0, len - 1, t.assign);
            w.ones[v] = block_count(block, j, len);
            t.assign = -1;
        } else {
            t.flip = false;
            block.inverse(1, 0, block.size - 1, 0, len - 1);
            w.ones[v] = block_count(block, j, len);
        }
    }

    RANGEXOR_INLINE static void push(const walk& w, std::int32_t v, std::int32_t len)
    {
        lazy_tag& t = w.tag[v];
        if (!t.pending()) {
            return;
        }
        if (len <= w.m) {
            push_block(w, v, len);
            return;
        }
        if (t.assign != -1) {
            w.tag[2 * v] = lazy_tag{t.assign, false};
            w.tag[2 * v + 1] = lazy_tag{t.assign, false};
            w.ones[v] = len >> 1;
        } else {
            w.tag[2 * v].add_flip();
            w.tag[2 * v + 1].add_flip();
            w.ones[v] = len - w.ones[v];
        }
        t = lazy_tag{};
    }

    // A covered node after its push (its tag is clear) receives {x, false} and is pushed at once.
    RANGEXOR_INLINE static void assign_covered(const walk& w, std::int32_t v, std::int32_t len)
    {
        if (len <= w.m) {
            const std::int32_t j = v - w.first;
            bit_stree& block = w.blocks[j];
            block.set(1, 0, block.size - 1, 0, len - 1, static_cast<std::int8_t>(w.x));
            w.ones[v] = block_count(block, j, len);
            return;
        }
        w.tag[2 * v] = lazy_tag{static_cast<std::int8_t>(w.x), false};
        w.tag[2 * v + 1] = lazy_tag{static_cast<std::int8_t>(w.x), false};
        w.ones[v] = len >> 1;
    }

    // A covered node after its push receives {-1, true} and is pushed at once.
    RANGEXOR_INLINE static void flip_covered(const walk& w, std::int32_t v, std::int32_t len)
    {
        if (len <= w.m) {
            const std::int32_t j = v - w.first;
            bit_stree& block = w.blocks[j];
            block.inverse(1, 0, block.size - 1, 0, len - 1);
            w.ones[v] = block_count(block, j, len);
            return;
        }
        w.tag[2 * v].add_flip();
        w.tag[2 * v + 1].add_flip();
        w.ones[v] = len - w.ones[v];
    }

    // A covered node's push is overwritten at once by the assignment (its children's
    // tags and its count, or its whole block), so only the clearing of its tag is kept.
    RANGEXOR_INLINE static void enter_set(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t len = r - l + 1;
        if constexpr (tags_set) {
            if (w.ql <= l && r <= w.qr) {
                w.tag[v] = lazy_tag{};
                assign_covered(w, v, len);
                return;
            }
        }
        push(w, v, len);
        if (l > w.qr || r < w.ql) {
            return;
        }
        split_set(w, v, l, r);
    }

    // v is pushed and the range reaches into it without a tag settling it.
    static void split_set(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t len = r - l + 1;
        if (len > w.m) {
            const std::int32_t mid = midpoint(l, r);
            enter_set(w, 2 * v, l, mid);
            enter_set(w, 2 * v + 1, mid + 1, r);
            w.ones[v] = w.ones[2 * v] + w.ones[2 * v + 1];
            return;
        }
        const std::int32_t j = v - w.first;
        bit_stree& block = w.blocks[j];
        block.set(1, 0, block.size - 1, std::max(w.ql, l) - l, std::min(w.qr, r) - l, static_cast<std::int8_t>(w.x));
        w.ones[v] = block_count(block, j, len);
    }

    RANGEXOR_INLINE static void enter_inverse(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t len = r - l + 1;
        push(w, v, len);
        if (l > w.qr || r < w.ql) {
            return;
        }
        if constexpr (tags_inverse) {
            if (w.ql <= l && r <= w.qr) {
                flip_covered(w, v, len);
                return;
            }
        }
        split_inverse(w, v, l, r);
    }

    static void split_inverse(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t len = r - l + 1;
        if (len > w.m) {
            const std::int32_t mid = midpoint(l, r);
            enter_inverse(w, 2 * v, l, mid);
            enter_inverse(w, 2 * v + 1, mid + 1, r);
            w.ones[v] = w.ones[2 * v] + w.ones[2 * v + 1];
            return;
        }
        const std::int32_t j = v - w.first;
        bit_stree& block = w.blocks[j];
        block.inverse(1, 0, block.size - 1, std::max(w.ql, l) - l, std::min(w.qr, r) - l);
        w.ones[v] = block_count(block, j, len);
    }

    RANGEXOR_INLINE static std::int32_t enter_sum(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        push(w, v, r - l + 1);
        if (w.qr < l || r < w.ql) {
            return 0;
        }
        if (w.ql <= l && r <= w.qr) {
            return w.ones[v];
        }
        return split_sum(w, v, l, r);
    }

    // A block node is counted in its block; above the blocks both children are pushed,
    // then counted as count_split says.
    static std::int32_t split_sum(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t len = r - l + 1;
        if (len <= w.m) {
            const std::int32_t c = std::max(w.ql, l);
            const std::int32_t e = std::min(w.qr, r);
            const std::int32_t j = v - w.first;
            const std::int32_t f = w.blocks[j]._sum(1, 0, w.blocks[j].size - 1, c - l, e - l);
            return (j & 1) != 0 ? (e - c + 1) - f : f;
        }
        push(w, 2 * v, len >> 1);
        push(w, 2 * v + 1, len >> 1);
        return count_split(w.ones, w.ql, w.qr, v, l, r,
                           [&w](std::int32_t c, std::int32_t cl, std::int32_t cr) { return split_sum(w, c, cl, cr); });
    }

    struct group {
        walk w[group_max];
        int count;
        std::int32_t shared_above;   // the largest block size of the group's planes
    };

    static group make_group(xor_stree* const* planes, int count, std::int32_t ql, std::int32_t qr,
                            const std::int32_t* bits)
    {
        group g{};
        g.count = count;
        g.shared_above = 0;
        for (int i = 0; i < count; ++i) {
            g.w[i] = planes[i]->make_walk(ql, qr, bits != nullptr ? bits[i] : 0);
            planes[i]->prefetch_paths(g.w[i]);
            g.shared_above = std::max(g.shared_above, g.w[i].m);
        }
        return g;
    }

    // At and below the depth where the planes' walks part (a node no longer than
    // shared_above), each plane splits node v over [l, r] by its own walk: their counts
    // are added, and it returns true; above it, false and nothing is counted.
    RANGEXOR_INLINE static bool counted_apart(const group& g, std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t* counts)
    {
        if (r - l + 1 > g.shared_above) {
            return false;
        }
        for (int i = 0; i < g.count; ++i) {
            counts[i] += split_sum(g.w[i], v, l, r);
        }
        return true;
    }

    // Both children of node v, each `half` long, pushed in every plane of the group.
    RANGEXOR_INLINE static void push_children(const group& g, std::int32_t v, std::int32_t half)
    {
        for (int i = 0; i < g.count; ++i) {
            push(g.w[i], 2 * v, half);
            push(g.w[i], 2 * v + 1, half);
        }
    }

    // Node v over [l, r] is pushed in every plane and split by the range.
    static void group_sum(const group& g, std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t* counts)
    {
        if (counted_apart(g, v, l, r, counts)) {
            return;
        }
        // Below the node where the range's ends part, only one end lies inside a node:
        // its path is followed by a loop.
        if (r <= g.w[0].qr) {
            group_path<true>(g, v, l, r, counts);
            return;
        }
        if (g.w[0].ql <= l) {
            group_path<false>(g, v, l, r, counts);
            return;
        }
        push_children(g, v, (r - l + 1) >> 1);
        const std::int32_t mid = midpoint(l, r);
        const child_split c = classify(g.w[0].ql, g.w[0].qr, l, mid, r);
        const std::int32_t left_mask = -std::int32_t{c.cover_left};
        const std::int32_t right_mask = -std::int32_t{c.cover_right};
        for (int i = 0; i < g.count; ++i) {
            counts[i] += (g.w[i].ones[2 * v] & left_mask) + (g.w[i].ones[2 * v + 1] & right_mask);
        }
        if (c.splits == 2) {
            group_sum(g, 2 * v, l, mid, counts);
            group_sum(g, 2 * v + 1, mid + 1, r, counts);
            return;
        }
        if (c.splits == 1) {
            const bool right = c.split_right;
            group_sum(g, 2 * v + right, right ? mid + 1 : l, right ? r : mid, counts);
        }
    }

    // group_sum below a node v over [l, r] that holds only one end of the range: the
    // start (AtStart: l < ql <= r <= qr) or the end (ql <= l <= qr < r). The path of that
    // end is followed down: at each node both children are pushed, the child on the far
    // side of the end is covered and counted by mask, and the split child is selected
    // arithmetically, without a branch on the side the path turns to, until the end
    // meets a child's boundary (that child is covered: counted, and the walk ends) or the
    // node lies in the blocks. Every node is pushed and counted as group_sum's recursion
    // would push and count it.
    template <bool AtStart>
    static void group_path(const group& g, std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t* counts)
    {
        const std::int32_t end = AtStart ? g.w[0].ql : g.w[0].qr;
        for (;;) {
            if (counted_apart(g, v, l, r, counts)) {
                return;
            }
            push_children(g, v, (r - l + 1) >> 1);
            const std::int32_t mid = midpoint(l, r);
            // The path turns right when the end lies beyond mid; the child it leaves is
            // covered when it lies on the range's side, and the child it enters is
            // covered when the end is that child's own boundary.
            const bool right = end > mid;
            const bool last = AtStart ? end == mid + 1 : end == mid;
            const bool counted = (AtStart ? !right : right) | last;
            const std::int32_t mask = -std::int32_t{counted};
            const std::int32_t other = 2 * v + (AtStart ? 1 : 0);
            for (int i = 0; i < g.count; ++i) {
                counts[i] += g.w[i].ones[other] & mask;
            }
            if (last) {
                return;
            }
            v = 2 * v + right;
            l = right ? mid + 1 : l;
            r = right ? r : mid;
        }
    }

    // Enters node v over [l, r] in every plane of the group as enter_set (Set) or
    // enter_inverse would, and goes on into the split nodes below.
    template <bool Set>
    static void group_enter(const group& g, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t len = r - l + 1;
        const std::int32_t ql = g.w[0].ql;
        const std::int32_t qr = g.w[0].qr;
        const bool covered = ql <= l && r <= qr;
        const bool missed = l > qr || r < ql;
        for (int i = 0; i < g.count; ++i) {
            const walk& w = g.w[i];
            if constexpr (Set) {
                if (covered) {
                    w.tag[v] = lazy_tag{};
                    assign_covered(w, v, len);
                } else {
                    push(w, v, len);
                }
            } else {
                push(w, v, len);
                if (covered) {
                    flip_covered(w, v, len);
                }
            }
        }
        if (covered || missed) {
            return;
        }
        if (len <= g.shared_above) {
            for (int i = 0; i < g.count; ++i) {
                if constexpr (Set) {
                    split_set(g.w[i], v, l, r);
                } else {
                    split_inverse(g.w[i], v, l, r);
                }
            }
            return;
        }
        const std::int32_t mid = midpoint(l, r);
        group_enter<Set>(g, 2 * v, l, mid);
        group_enter<Set>(g, 2 * v + 1, mid + 1, r);
        for (int i = 0; i < g.count; ++i) {
            g.w[i].ones[v] = g.w[i].ones[2 * v] + g.w[i].ones[2 * v + 1];
        }
    }
};

}  // namespace rangexor
