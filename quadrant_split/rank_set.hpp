// The ordered rank set of the quadrant sweeps: distinct keys, each a pair of signed
// 32-bit integers ordered lexicographically (first component, then second, both
// signed), with insert, size and select(k), the key of 0-based rank k.
//
// It is the order-statistics red-black tree that ships with g++ (pb_ds `tree` with
// `tree_order_statistics_node_update`): every node keeps the size of its subtree, and
// insertion keeps those sizes right through the rebalancing rotations, so insert and
// select each cost O(log size). Inserting a key that is already there changes nothing.
//
// select answers with an empty optional for every rank no key has: a negative k, or
// k >= size. It never walks out of the tree and never dereferences an end iterator.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>

namespace quadsplit {

using rank_key = std::pair<std::int32_t, std::int32_t>;

using rank_set = __gnu_pbds::tree<rank_key, __gnu_pbds::null_type, std::less<rank_key>,
                                  __gnu_pbds::rb_tree_tag, __gnu_pbds::tree_order_statistics_node_update>;

// The key of 0-based rank k, or nothing when no key has that rank.
inline std::optional<rank_key> select(const rank_set& set, std::int64_t k)
{
    if (k < 0 || static_cast<std::uint64_t>(k) >= set.size()) {
        return std::nullopt;
    }
    return *set.find_by_order(static_cast<rank_set::size_type>(k));
}

}  // namespace quadsplit
