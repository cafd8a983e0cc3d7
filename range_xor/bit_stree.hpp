// bit_stree: one bit per position 0 .. size-1, with range assign, range flip and
// range count of 1-bits. A recursive segment tree with lazy tags, heap-numbered
// (root 1, children 2v and 2v+1, intervals split at (l+r)/2); `size` is a power of two.
//
// Tag rule: a tag at v has been applied neither to ones[v] nor below it. push(v, len)
// applies it to ones[v] and hands it to the children, so every operation pushes a node
// before it reads that node's count.
#pragma once

#include <cstdint>
#include "lazy_tag.hpp"
#include "tree_arena.hpp"

namespace rangexor {

struct bit_stree {
    tree_array<std::int32_t> ones;   // 1-bits in node v's interval, as far as applied to v
    tree_array<lazy_tag> tag;        // operation pending at node v
    std::int32_t size = 0;            // positions covered

    // A placeholder: empty until a built tree is moved into it.
    bit_stree() = default;
    // The arrays of a tree over `size` positions, ready for build().
    explicit bit_stree(std::int32_t size_)
        : ones(2 * static_cast<std::size_t>(size_)), tag(2 * static_cast<std::size_t>(size_)), size(size_)
    {
    }

    bit_stree(const bit_stree&) = delete;
    bit_stree& operator=(const bit_stree&) = delete;
    bit_stree(bit_stree&&) noexcept = default;
    bit_stree& operator=(bit_stree&&) noexcept = default;

    // Fills the leaves of v's subtree, left to right, from *cursor onwards.
    void build(std::int32_t v, std::int32_t l, std::int32_t r, const std::int32_t*& cursor)
    {
        if (l == r) {
            ones[v] = *cursor++;
            return;
        }
        const std::int32_t mid = (l + r) / 2;
        build(2 * v, l, mid, cursor);
        build(2 * v + 1, mid + 1, r, cursor);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    void push(std::int32_t v, std::int32_t len)
    {
        lazy_tag& t = tag[v];
        if (t.assign == -1 && !t.flip) {   // the common case: nothing pending
            return;
        }
        if (len > 1) {
            if (t.assign != -1) {
                tag[2 * v] = lazy_tag{t.assign, false};
                tag[2 * v + 1] = lazy_tag{t.assign, false};
            } else if (t.flip) {
                tag[2 * v].add_flip();
                tag[2 * v + 1].add_flip();
            }
        }
        if (t.assign != -1) {
            ones[v] = t.assign * len;
            t.assign = -1;
        } else if (t.flip) {
            ones[v] = len - ones[v];
            t.flip = false;
        }
    }

    void set(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr, std::int8_t x)
    {
        push(v, r - l + 1);
        if (l > qr || r < ql) {
            return;
        }
        if (ql <= l && r <= qr) {
            tag[v].assign = x;
            push(v, r - l + 1);
            return;
        }
        const std::int32_t mid = (l + r) / 2;
        set(2 * v, l, mid, ql, qr, x);
        set(2 * v + 1, mid + 1, r, ql, qr, x);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    void inverse(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        push(v, r - l + 1);
        if (l > qr || r < ql) {
            return;
        }
        if (ql <= l && r <= qr) {
            tag[v].flip = true;
            push(v, r - l + 1);
            return;
        }
        const std::int32_t mid = (l + r) / 2;
        inverse(2 * v, l, mid, ql, qr);
        inverse(2 * v + 1, mid + 1, r, ql, qr);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    std::int32_t _sum(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        push(v, r - l + 1);
        if (ql <= l && r <= qr) {
            return ones[v];
        }
        if (r < ql || qr < l) {
            return 0;
        }
        const std::int32_t mid = (l + r) / 2;
        return _sum(2 * v, l, mid, ql, qr) + _sum(2 * v + 1, mid + 1, r, ql, qr);
    }
};

}  // namespace rangexor
