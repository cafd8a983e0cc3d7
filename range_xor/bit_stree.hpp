// bit_stree: one bit per position 0 .. size-1, with range assign, range flip and
// range count of 1-bits. A recursive segment tree with lazy tags, heap-numbered
// (root 1, children 2v and 2v+1, intervals split at (l+r)/2); `size` is a power of two.
//
// Tag rule: a tag at v has been applied neither to ones[v] nor below it. push(v, len)
// applies it to ones[v] and hands it to the children, so every operation pushes a node
// before it reads that node's count.
//
// Each operation enters a node in three steps: push it, return if the range misses it,
// settle it if the range covers it. Those steps are inlined into the parent, so only a
// node that the range splits costs a call (at most two per level); every node is entered
// and pushed exactly as the plain recursion would.
#pragma once

#include <cstdint>

#include "child_split.hpp"
#include "lazy_tag.hpp"
#include "node_interval.hpp"
#include "tree_arena.hpp"

namespace rangexor {

struct bit_stree {
    small_array<std::int32_t> ones;   // 1-bits in node v's interval, as far as applied to v
    small_array<lazy_tag> tag;        // operation pending at node v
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
        if (r - l == 1) {   // two leaves, filled here rather than by two calls
            ones[2 * v] = cursor[0];
            ones[2 * v + 1] = cursor[1];
            cursor += 2;
            ones[v] = ones[2 * v] + ones[2 * v + 1];
            return;
        }
        const std::int32_t mid = midpoint(l, r);
        build(2 * v, l, mid, cursor);
        build(2 * v + 1, mid + 1, r, cursor);
        ones[v] = ones[2 * v] + ones[2 * v + 1];
    }

    // The node operations are inlined into their callers: on a whole block (a plane
    // tree's push) they fold to a few stores.
    RANGEXOR_INLINE void push(std::int32_t v, std::int32_t len) { push(ones.data(), tag.data(), v, len); }

    RANGEXOR_INLINE void set(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr, std::int8_t x)
    {
        enter_set({ones.data(), tag.data(), ql, qr, x}, v, l, r);
    }

    RANGEXOR_INLINE void inverse(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        enter_inverse({ones.data(), tag.data(), ql, qr}, v, l, r);
    }

    RANGEXOR_INLINE std::int32_t _sum(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        return enter_sum({ones.data(), tag.data(), ql, qr}, v, l, r);
    }

private:
    // What the nodes of one operation share: the arrays, the range and, for an
    // assignment, the bit assigned (kept here rather than passed down, so that a split
    // node's frame holds one value less).
    struct walk {
        std::int32_t* ones;
        lazy_tag* tag;
        std::int32_t ql, qr;
        std::int8_t x = 0;
    };

    RANGEXOR_INLINE static void push(std::int32_t* ones, lazy_tag* tag, std::int32_t v, std::int32_t len)
    {
        lazy_tag& t = tag[v];
        if (!t.pending()) {
            return;
        }
        if (t.assign != -1) {
            if (len > 1) {
                tag[2 * v] = lazy_tag{t.assign, false};
                tag[2 * v + 1] = lazy_tag{t.assign, false};
            }
            ones[v] = t.assign * len;
        } else {
            if (len > 1) {
                tag[2 * v].add_flip();
                tag[2 * v + 1].add_flip();
            }
            ones[v] = len - ones[v];
        }
        t = lazy_tag{};
    }

    // A covered node after its push (its tag is clear): the tag {x, false}, pushed at once.
    RANGEXOR_INLINE static void assign_covered(std::int32_t* ones, lazy_tag* tag, std::int32_t v, std::int32_t len,
                                               std::int8_t x)
    {
        if (len > 1) {
            tag[2 * v] = lazy_tag{x, false};
            tag[2 * v + 1] = lazy_tag{x, false};
        }
        ones[v] = x * len;
    }

    // A covered node after its push: the tag {-1, true}, pushed at once.
    RANGEXOR_INLINE static void flip_covered(std::int32_t* ones, lazy_tag* tag, std::int32_t v, std::int32_t len)
    {
        if (len > 1) {
            tag[2 * v].add_flip();
            tag[2 * v + 1].add_flip();
        }
        ones[v] = len - ones[v];
    }

    // A covered node's push is overwritten at once by the assignment (its children's
    // tags and its count), so only the clearing of its tag is kept.
    RANGEXOR_INLINE static void enter_set(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t len = r - l + 1;
        if (w.ql <= l && r <= w.qr) {
            w.tag[v] = lazy_tag{};
            assign_covered(w.ones, w.tag, v, len, w.x);
            return;
        }
        push(w.ones, w.tag, v, len);
        if (l > w.qr || r < w.ql) {
            return;
        }
        split_set(w, v, l, r);
    }

    // v is pushed and the range splits it, so v has children.
    static void split_set(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t mid = midpoint(l, r);
        enter_set(w, 2 * v, l, mid);
        enter_set(w, 2 * v + 1, mid + 1, r);
        w.ones[v] = w.ones[2 * v] + w.ones[2 * v + 1];
    }

    RANGEXOR_INLINE static void enter_inverse(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t len = r - l + 1;
        push(w.ones, w.tag, v, len);
        if (l > w.qr || r < w.ql) {
            return;
        }
        if (w.ql <= l && r <= w.qr) {
            flip_covered(w.ones, w.tag, v, len);
            return;
        }
        split_inverse(w, v, l, r);
    }

    static void split_inverse(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t mid = midpoint(l, r);
        enter_inverse(w, 2 * v, l, mid);
        enter_inverse(w, 2 * v + 1, mid + 1, r);
        w.ones[v] = w.ones[2 * v] + w.ones[2 * v + 1];
    }

    RANGEXOR_INLINE static std::int32_t enter_sum(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        push(w.ones, w.tag, v, r - l + 1);
        if (w.ql <= l && r <= w.qr) {
            return w.ones[v];
        }
        if (r < w.ql || w.qr < l) {
            return 0;
        }
        return split_sum(w, v, l, r);
    }

    // Both children are entered (pushed) first, then counted as count_split says.
    static std::int32_t split_sum(const walk& w, std::int32_t v, std::int32_t l, std::int32_t r)
    {
        const std::int32_t half = (r - l + 1) >> 1;
        push(w.ones, w.tag, 2 * v, half);
        push(w.ones, w.tag, 2 * v + 1, half);
        return count_split(w.ones, w.ql, w.qr, v, l, r,
                           [&w](std::int32_t c, std::int32_t cl, std::int32_t cr) { return split_sum(w, c, cl, cr); });
    }
};

}  // namespace rangexor
