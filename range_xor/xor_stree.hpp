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
#include "lazy_tag.hpp"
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
    tree_array<std::int32_t> ones;       // XORed count of node v, as far as applied to v
    tree_array<std::int32_t> block_of;   // block number at a block node, -1 elsewhere
    tree_array<lazy_tag> tag;            // operation pending at node v

    // Builds plane b over bits.size() positions (a power of two); bits[p] is 0 or 1.
    xor_stree(const std::vector<std::int32_t>& bits, std::int32_t b)
        : n(static_cast<std::int32_t>(bits.size())),
          built(0),
          blocks(static_cast<std::size_t>(std::max<std::int32_t>(n >> b, 1))),
          ones(2 * bits.size()),
          block_of(2 * bits.size(), -1),
          tag(2 * bits.size())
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
        const std::int32_t mid = (l + r) / 2;
        build(2 * v, l, mid, m, bits);
        build(2 * v + 1, mid + 1, r, m, bits);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    // The XORed count of block j, whose node covers len positions.
    std::int32_t block_count(std::int32_t j, std::int32_t len)
    {
        bit_stree& block = blocks[j];
        block.push(1, block.size);
        const std::int32_t c = block.ones[1];
        return j % 2 == 1 ? len - c : c;
    }

    void push(std::int32_t v, std::int32_t len)
    {
        lazy_tag& t = tag[v];
        if (t.assign == -1 && !t.flip) {   // the common case: nothing pending
            return;
        }
        const std::int32_t j = block_of[v];
        if (j == -1) {
            if (t.assign != -1) {
                tag[2 * v] = lazy_tag{t.assign, false};
                tag[2 * v + 1] = lazy_tag{t.assign, false};
                ones[v] = len >> 1;
                t.assign = -1;
            } else if (t.flip) {
                tag[2 * v].add_flip();
                tag[2 * v + 1].add_flip();
                ones[v] = len - ones[v];
                t.flip = false;
            }
            return;
        }
        bit_stree& block = blocks[j];
        if (t.assign != -1) {
            block.set(1, 0, block.size - 1, 0, len - 1, t.assign);
            ones[v] = block_count(j, len);
            t.assign = -1;
        } else if (t.flip) {
            t.flip = false;
            block.inverse(1, 0, block.size - 1, 0, len - 1);
            ones[v] = block_count(j, len);
        }
    }

    void q_set(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr, std::int32_t x)
    {
        push(v, r - l + 1);
        if (l > qr || r < ql) {
            return;
        }
        if constexpr (tags_set) {
            if (ql <= l && r <= qr) {
                tag[v].assign = static_cast<std::int8_t>(x);
                push(v, r - l + 1);
                return;
            }
        }
        const std::int32_t j = block_of[v];
        if (j == -1) {
            const std::int32_t mid = (l + r) / 2;
            q_set(2 * v, l, mid, ql, qr, x);
            q_set(2 * v + 1, mid + 1, r, ql, qr, x);
            ones[v] = ones[2 * v] + ones[2 * v + 1];
            return;
        }
        bit_stree& block = blocks[j];
        block.set(1, 0, block.size - 1, std::max(ql, l) - l, std::min(qr, r) - l, static_cast<std::int8_t>(x));
        ones[v] = block_count(j, r - l + 1);
    }

    void q_inverse(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        push(v, r - l + 1);
        if (l > qr || r < ql) {
            return;
        }
        if constexpr (tags_inverse) {
            if (ql <= l && r <= qr) {
                tag[v].flip = true;
                push(v, r - l + 1);
                return;
            }
        }
        const std::int32_t j = block_of[v];
        if (j == -1) {
            const std::int32_t mid = (l + r) / 2;
            q_inverse(2 * v, l, mid, ql, qr);
            q_inverse(2 * v + 1, mid + 1, r, ql, qr);
            ones[v] = ones[2 * v] + ones[2 * v + 1];
            return;
        }
        bit_stree& block = blocks[j];
        block.inverse(1, 0, block.size - 1, std::max(ql, l) - l, std::min(qr, r) - l);
        ones[v] = block_count(j, r - l + 1);
    }

    std::int32_t q_sum(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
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
            return q_sum(2 * v, l, mid, ql, qr) + q_sum(2 * v + 1, mid + 1, r, ql, qr);
        }
        const std::int32_t c = std::max(ql, l);
        const std::int32_t e = std::min(qr, r);
        const std::int32_t f = blocks[j]._sum(1, 0, blocks[j].size - 1, c - l, e - l);
        return j % 2 == 1 ? (e - c + 1) - f : f;
    }
};

}  // namespace rangexor
