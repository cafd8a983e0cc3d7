// How an operation's range [ql, qr] meets the two children of a node it splits.
#pragma once

#include <cstdint>

#include "node_interval.hpp"

namespace rangexor {

// How a range [ql, qr] meets the two children [l, mid] and [mid + 1, r] of a node
// [l, r] it splits, worked out without branches: which children it covers and which it splits.
// Below the node where the range's two ends part, each end's path turns left or right at
// random, so a branch on either child would be mispredicted half the time; the caller
// branches only on the number of split children (nearly always one) and selects which.
struct child_split {
    bool cover_left, cover_right;
    bool split_right;   // the right child is split
    int splits;         // how many children are split
};

inline child_split classify(std::int32_t ql, std::int32_t qr, std::int32_t l, std::int32_t mid, std::int32_t r)
{
    const bool cover_left = (ql <= l) & (mid <= qr);
    const bool cover_right = (ql <= mid + 1) & (r <= qr);
    // The range meets [l, r] (l <= qr and ql <= r), so it reaches a child unless it ends
    // before or starts after that child's side of mid.
    const bool split_left = (ql <= mid) & !cover_left;
    const bool split_right = (mid < qr) & !cover_right;
    int splits = split_left + split_right;
#if defined(__GNUC__)
    // Keeps GCC from turning the count back into a test of each flag.
    asm("" : "+r"(splits));
#endif
    return {cover_left, cover_right, split_right, splits};
}

// The count over [ql, qr] of node v over [l, r], which the range splits, once both
// children are pushed: the covered children's counts added by mask, and each split child
// counted by descend(child, its l, its r), reached through one call with a selected
// target. Only counting pays for this form: in updates the covered children need their
// own branches anyway. Shared by the bit trees and the plane trees.
template <class Descend>
RANGEXOR_INLINE std::int32_t count_split(const std::int32_t* ones, std::int32_t ql, std::int32_t qr, std::int32_t v,
                                         std::int32_t l, std::int32_t r, Descend&& descend)
{
    const std::int32_t mid = midpoint(l, r);
    const child_split c = classify(ql, qr, l, mid, r);
    std::int32_t sum = (ones[2 * v] & -std::int32_t{c.cover_left}) + (ones[2 * v + 1] & -std::int32_t{c.cover_right});
    if (c.splits == 2) {
        return sum + descend(2 * v, l, mid) + descend(2 * v + 1, mid + 1, r);
    }
    if (c.splits == 1) {
        const bool right = c.split_right;
        sum += descend(2 * v + right, right ? mid + 1 : l, right ? r : mid);
    }
    return sum;
}

}  // namespace rangexor
