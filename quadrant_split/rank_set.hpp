// The ordered rank set of the quadrant sweeps: distinct keys, each a pair of signed
// 32-bit integers ordered lexicographically (first component, then second, both
// signed), with insert, size and select(k), the key of 0-based rank k.
//
// A red-black search tree whose nodes live in one table and link to each other by
// index; index 0 is the shared leaf (black, subtree size 0, never written), so no
// link is ever empty. Every node keeps the number of nodes in its subtree, itself
// included: insertion adds one to each node on the way down and the two rotations
// recompute the sizes of the two nodes they move, so select can walk down by sizes.
// Insert and select each cost O(log size); the tree height stays below
// 2 log2(size + 1).
//
// A node is 24 bytes: the key packed into one unsigned 64-bit word whose unsigned
// order is the signed lexicographic order of the pair (each half has its sign bit
// flipped), so one comparison decides each step, and the colour shares a word with
// the parent link. The walks of a sweep land at random places in a table of several
// megabytes, so their cost is cache misses: each step down asks for both children's
// lines as soon as it has the node, before the comparison has chosen one. The table
// lives on huge pages where the kernel grants them (big_pages.hpp).
//
// select answers with an empty optional for every rank no key has: a negative k, or
// k >= size; select_adjacent gives the keys of ranks k and k + 1 in one walk down the
// path the two share. Inserting a key that is already there changes nothing.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "big_pages.hpp"

namespace quadsplit {

using rank_key = std::pair<std::int32_t, std::int32_t>;

// The packed form of a key: unsigned order of the words is the order of the pairs.
inline std::uint64_t pack(const rank_key& key)
{
    constexpr std::uint32_t sign = 0x80000000u;
    return (std::uint64_t{static_cast<std::uint32_t>(key.first) ^ sign} << 32) |
           (static_cast<std::uint32_t>(key.second) ^ sign);
}

inline rank_key unpack(std::uint64_t word)
{
    constexpr std::uint32_t sign = 0x80000000u;
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(word >> 32) ^ sign),
            static_cast<std::int32_t>(static_cast<std::uint32_t>(word) ^ sign)};
}

struct rank_node {
    std::uint64_t key = 0;            // packed
    std::int32_t child[2] = {0, 0};   // left (smaller keys), right (larger keys)
    std::int32_t size = 0;            // nodes in this subtree, this one included; 0 for the leaf
    std::uint32_t parent : 31 = 0;    // table indices stay below 2^31 - 1
    std::uint32_t red : 1 = 0;
};

inline rank_key key_of(const rank_node& node) { return unpack(node.key); }

using rank_node_table = std::vector<rank_node, big_page_allocator<rank_node>>;

struct rank_set {
    rank_node_table nodes = rank_node_table(1);   // nodes[0]: the shared leaf
    std::int32_t root = 0;
};

inline std::int64_t size(const rank_set& set) { return set.nodes[set.root].size; }

// Room for `count` keys without moving the table.
inline void reserve(rank_set& set, std::int64_t count)
{
    if (count > 0 && count < std::numeric_limits<std::int32_t>::max()) {
        set.nodes.reserve(static_cast<std::size_t>(count) + 1);
    }
}

namespace detail {

constexpr int left = 0;
constexpr int right = 1;

inline void resize_from_children(rank_set& s, std::int32_t v)
{
    rank_node& n = s.nodes[v];
    n.size = s.nodes[n.child[left]].size + s.nodes[n.child[right]].size + 1;
}

// Which child of its parent v is (left or right).
inline int side_of(const rank_set& s, std::int32_t v)
{
    return s.nodes[s.nodes[v].parent].child[right] == v ? right : left;
}

// x's child on side d moves up into x's place, and x becomes its child on the other
// side; the moved child's inner subtree changes over to x.
inline void rotate_up(rank_set& s, std::int32_t x, int d)
{
    auto& n = s.nodes;
    const std::int32_t y = n[x].child[d];
    const std::int32_t middle = n[y].child[1 - d];
    n[x].child[d] = middle;
    if (middle != 0) {
        n[middle].parent = x;
    }
    const std::int32_t p = n[x].parent;
    n[y].parent = p;
    if (p == 0) {
        s.root = y;
    } else {
        n[p].child[side_of(s, x)] = y;
    }
    n[y].child[1 - d] = x;
    n[x].parent = y;
    n[y].size = n[x].size;
    resize_from_children(s, x);
}

// Restores the colour rules after the red node z was attached: no red node has a red
// parent, and every path from a node down to the leaf meets as many black nodes.
inline void repair_after_insert(rank_set& s, std::int32_t z)
{
    auto& n = s.nodes;
    while (n[n[z].parent].red) {
        const std::int32_t p = n[z].parent;
        const std::int32_t g = n[p].parent;   // exists: the root is black, so p is not it
        const int d = side_of(s, p);
        const std::int32_t uncle = n[g].child[1 - d];
        if (n[uncle].red) {   // recolour and go on two levels up
            n[p].red = false;
            n[uncle].red = false;
            n[g].red = true;
            z = g;
            continue;
        }
        if (side_of(s, z) != d) {   // bring z to the outer side first
            z = p;
            rotate_up(s, z, 1 - d);
        }
        n[n[z].parent].red = false;
        n[g].red = true;
        rotate_up(s, g, d);
    }
    n[s.root].red = false;
}

// Walks down to where `key` belongs, adding one to each size on the way. Returns the
// parent-to-be and the side of it (0 when the set is empty), or -1 when the key is
// there already (and the sizes are as before).
inline std::pair<std::int32_t, int> descend(rank_set& s, std::uint64_t key)
{
    auto& n = s.nodes;
    std::int32_t parent = 0;
    int side = left;
    std::int32_t x = s.root;
    while (x != 0) {
        rank_node& v = n[x];
        const std::uint64_t here = v.key;
        const std::int32_t smaller = v.child[left];
        const std::int32_t larger = v.child[right];
        if (key == here) {
            // Take back the counts added on the way down.
            for (std::int32_t u = static_cast<std::int32_t>(v.parent); u != 0;
                 u = static_cast<std::int32_t>(n[u].parent)) {
                --n[u].size;
            }
            return {-1, left};
        }
        ++v.size;
        parent = x;
        __builtin_prefetch(&n[smaller]);
        __builtin_prefetch(&n[larger]);
        // Both children are in hand, so the step picks one by a conditional move: the
        // next load waits only for the comparison, not for a load chosen by it.
        const bool goes_right = here < key;
        side = goes_right ? right : left;
        x = goes_right ? larger : smaller;
    }
    return {parent, side};
}

// Links the new red node z below `parent` and restores the colour rules.
inline void attach(rank_set& s, std::int32_t z, std::uint64_t key, std::int32_t parent, int side)
{
    rank_node& node = s.nodes[z];
    node.key = key;
    node.child[left] = 0;
    node.child[right] = 0;
    node.size = 1;
    node.parent = static_cast<std::uint32_t>(parent);
    node.red = 1;
    if (parent == 0) {
        s.root = z;
    } else {
        s.nodes[parent].child[side] = z;
    }
    repair_after_insert(s, z);
}

}  // namespace detail

// How many keys touch_ahead walks down together.
inline constexpr int touch_width = 8;

// For a sweep that inserts key_of(0), key_of(1), ... key_of(end - 1) in that order, called
// before the insertion of key_of(i): at every touch_width-th i it walks the paths of the
// keys i .. i + touch_width - 1 (those below end) down the tree together, one level of
// each in turn, reading only. Each walk is a chain of dependent loads in a table of
// megabytes; side by side their misses overlap, and the insertions that follow find
// most of their nodes in cache (insertions in between may rotate nodes, which moves
// links, not nodes). Changes nothing.
template <class KeyOf>
void touch_ahead(const rank_set& set, std::int32_t i, std::int32_t end, KeyOf key_of)
{
    if (i % touch_width != 0) {
        return;
    }
    const auto& n = set.nodes;
    std::uint64_t key[touch_width];
    std::int32_t at[touch_width];
    int count = 0;
    for (std::int32_t j = i; j < end && count < touch_width; ++j, ++count) {
        key[count] = pack(key_of(j));
        at[count] = set.root;
    }
    // The loads are summed into an empty asm, so the compiler keeps them.
    std::uint64_t seen = 0;
    for (bool walking = true; walking;) {
        walking = false;
        for (int k = 0; k < count; ++k) {
            if (at[k] == 0) {
                continue;
            }
            const rank_node& v = n[at[k]];
            seen += v.key;
            at[k] = v.key == key[k] ? 0 : v.child[v.key < key[k] ? detail::right : detail::left];
            walking = true;
        }
    }
    asm volatile("" ::"r"(seen));
}

// Adds `key`; false (and no change) when it is already there.
inline bool insert(rank_set& set, const rank_key& key)
{
    if (set.nodes.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max() - 1)) {
        throw std::length_error("rank set is full");
    }
    const std::uint64_t packed = pack(key);
    const auto [parent, side] = detail::descend(set, packed);
    if (parent < 0) {
        return false;
    }
    const auto z = static_cast<std::int32_t>(set.nodes.size());
    set.nodes.emplace_back();
    detail::attach(set, z, packed, parent, side);
    return true;
}

namespace detail {

// The key of rank k within the subtree of v, for 0 <= k < its size: from v down by
// the subtree sizes (the rank set's select walk).
inline rank_key select_below(const rank_set& set, std::int32_t v, std::int64_t k)
{
    const auto& n = set.nodes;
    for (;;) {
        __builtin_prefetch(&n[n[v].child[right]]);   // the left child is read at once
        const std::int64_t l = n[n[v].child[left]].size;
        if (k == l) {
            return key_of(n[v]);
        }
        if (k < l) {
            v = n[v].child[left];
        } else {
            k -= l + 1;
            v = n[v].child[right];
        }
    }
}

}  // namespace detail

// The key of 0-based rank k, or nothing when no key has that rank.
inline std::optional<rank_key> select(const rank_set& set, std::int64_t k)
{
    if (k < 0 || k >= size(set)) {
        return std::nullopt;
    }
    return detail::select_below(set, set.root, k);
}

// select(k) and select(k + 1) together. The two walks go the same way from the root
// until the node where they part: there one of them ends (the node has rank k + 1 and
// rank k is the largest key of its left subtree, or it has rank k and rank k + 1 is the
// smallest key of its right subtree) and the other goes on alone, so the shared stretch
// is walked once.
inline std::pair<std::optional<rank_key>, std::optional<rank_key>> select_adjacent(const rank_set& set,
                                                                                   std::int64_t k)
{
    if (k < 0 || k + 1 >= size(set)) {
        return {select(set, k), select(set, k + 1)};
    }
    const auto& n = set.nodes;
    std::int32_t v = set.root;
    for (;;) {   // both ranks lie in the subtree of v
        __builtin_prefetch(&n[n[v].child[detail::right]]);
        const std::int64_t l = n[n[v].child[detail::left]].size;
        if (k + 1 == l) {
            return {detail::select_below(set, n[v].child[detail::left], k), key_of(n[v])};
        }
        if (k == l) {
            return {key_of(n[v]), detail::select_below(set, n[v].child[detail::right], 0)};
        }
        if (k < l) {
            v = n[v].child[detail::left];
        } else {
            k -= l + 1;
            v = n[v].child[detail::right];
        }
    }
}

}  // namespace quadsplit
