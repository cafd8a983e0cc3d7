// rangexor-one-tree (17 bits) and rangexor-one-tree-15 (15 bits): the references the
// range-XOR timings are measured against. Each reads what the solvers read, with their
// own reader (driver.hpp), and prints what rangexor-c (17 bits) or rangexor-e (15 bits)
// prints, from one lazy segment tree that keeps every bit's count in each node, written
// for speed:
//   - the tree is the implicit one over u = 2^k positions (leaves u .. 2u-1), walked
//     without recursion: the pending tags on the two boundary paths are pushed top-down,
//     the covered nodes are taken bottom-up, and the boundary paths are pulled again;
//   - an inner node keeps its counts as vectors of four 32-bit lanes (lane b: how many
//     positions p of its interval have bit b of (a_p XOR p) set), so applying a tag,
//     pulling and summing are a handful of vector operations for all bits at once;
//   - a leaf keeps the word a_p XOR p itself, and a tag on a leaf is two bit operations;
//   - a sum adds the covered nodes' count vectors and weighs the bits once at the end.
// The bits a node's positions have are known from where the node lies (a node of height h
// holds 2^h positions from a multiple of 2^h), so an assignment needs no stored pattern.
// A benchmark helper, not a deliverable.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "driver.hpp"
#include "suite/input.hpp"

#ifndef ONE_TREE_BITS
#define ONE_TREE_BITS 17
#endif

namespace {

constexpr int bits = ONE_TREE_BITS;
constexpr std::uint32_t all_bits = (1u << bits) - 1;
constexpr int lanes = 4;
constexpr int words = (bits + lanes - 1) / lanes;   // count vectors per node

using vec = std::int32_t __attribute__((vector_size(16)));

// Lane b of the node counts: the bit it stands for (0 for the lanes above the last bit).
struct bit_table {
    vec v[words];
};
constexpr std::int32_t bit_in_lane(int b)
{
    return b < bits ? std::int32_t{1} << b : 0;
}
constexpr bit_table bit_of = [] {
    bit_table t{};
    for (int w = 0; w < words; ++w) {
        const int b = w * lanes;
        t.v[w] = vec{bit_in_lane(b), bit_in_lane(b + 1), bit_in_lane(b + 2), bit_in_lane(b + 3)};
    }
    return t;
}();

// Bit b of every value becomes bit b of `value` where `assign` has it, flips where `flip`
// has it, stays elsewhere; `assign` and `flip` never share a bit.
struct update {
    std::uint32_t assign = 0, value = 0, flip = 0;

    bool empty() const { return (assign | flip) == 0; }

    // This update followed by `next`.
    void then(const update& next)
    {
        value = (next.value & next.assign) | ((value ^ next.flip) & assign & ~next.assign);
        assign |= next.assign;
        flip = (flip ^ next.flip) & ~assign;
    }
};

struct counts {
    vec v[words];
};

inline vec splat(std::int32_t x)
{
    return vec{x, x, x, x};
}

struct one_tree {
    int height;                     // u = 2^height
    std::int32_t u;
    std::vector<counts> cnt;        // inner nodes 1 .. u-1, exact once every tag above is pushed
    std::vector<update> tag;        // inner nodes: pending for the children, already in cnt
    std::vector<std::uint32_t> leaf;   // a_p XOR p (low bits) of position p, exact likewise

    explicit one_tree(const std::vector<std::int32_t>& a)
        : height(0), u(static_cast<std::int32_t>(a.size())), cnt(a.size()), tag(a.size()), leaf(a.size())
    {
        while ((std::int32_t{1} << height) < u) {
            ++height;
        }
        for (std::int32_t p = 0; p < u; ++p) {
            leaf[p] = (static_cast<std::uint32_t>(a[p]) ^ static_cast<std::uint32_t>(p)) & all_bits;
        }
        for (std::int32_t k = u - 1; k >= 1; --k) {
            pull(k);
        }
    }

    // The counts of node k (an inner node or a leaf) as vectors.
    counts counts_of(std::int32_t k) const
    {
        if (k < u) {
            return cnt[k];
        }
        counts c;
        const vec w = splat(static_cast<std::int32_t>(leaf[k - u]));
        for (int i = 0; i < words; ++i) {
            c.v[i] = ((w & bit_of.v[i]) != 0) & 1;
        }
        return c;
    }

    void pull(std::int32_t k)
    {
        const counts a = counts_of(2 * k), b = counts_of(2 * k + 1);
        for (int i = 0; i < words; ++i) {
            cnt[k].v[i] = a.v[i] + b.v[i];
        }
    }

    // Applies o to node k of height h (2^h positions from (k << h) - u).
    void apply(std::int32_t k, int h, const update& o)
    {
        if (h == 0) {
            const std::uint32_t p = static_cast<std::uint32_t>(k - u);
            std::uint32_t& w = leaf[k - u];
            w = ((w & ~o.assign) | ((o.value ^ p) & o.assign)) ^ o.flip;
            return;
        }
        const std::int32_t len = std::int32_t{1} << h;
        const vec first = splat((k << h) - u);
        const vec assign = splat(static_cast<std::int32_t>(o.assign));
        const vec value = splat(static_cast<std::int32_t>(o.value));
        const vec flip = splat(static_cast<std::int32_t>(o.flip));
        const vec lens = splat(len), halves = splat(len / 2);
        counts& c = cnt[k];
        for (int i = 0; i < words; ++i) {
            const vec b = bit_of.v[i];
            // Positions with bit b set: half of them below the node's height, otherwise
            // all or none as the node's first position has bit b.
            const vec ones = b < lens ? halves : (((first & b) != 0) & lens);
            const vec assigned = ((value & b) != 0) ? lens - ones : ones;
            const vec flipped = ((flip & b) != 0) ? lens - c.v[i] : c.v[i];
            c.v[i] = ((assign & b) != 0) ? assigned : flipped;
        }
        tag[k].then(o);
    }

    // Hands node k's pending tag (k of height h >= 1) to its children.
    void push(std::int32_t k, int h)
    {
        if (tag[k].empty()) {
            return;
        }
        apply(2 * k, h - 1, tag[k]);
        apply(2 * k + 1, h - 1, tag[k]);
        tag[k] = update{};
    }

    // Pushes the tags above the boundaries of the leaf range [l, r) top-down.
    void push_paths(std::int32_t l, std::int32_t r)
    {
        for (int h = height; h >= 1; --h) {
            if (((l >> h) << h) != l) {
                push(l >> h, h);
            }
            if (((r >> h) << h) != r) {
                push((r - 1) >> h, h);
            }
        }
    }

    // Positions lo .. hi (0 <= lo <= hi < u) take o.
    void modify(std::int32_t lo, std::int32_t hi, const update& o)
    {
        std::int32_t l = lo + u, r = hi + 1 + u;
        push_paths(l, r);
        for (std::int32_t a = l, b = r, h = 0; a < b; a >>= 1, b >>= 1, ++h) {
            if (a & 1) {
                apply(a++, h, o);
            }
            if (b & 1) {
                apply(--b, h, o);
            }
        }
        for (int h = 1; h <= height; ++h) {
            if (((l >> h) << h) != l) {
                pull(l >> h);
            }
            if (((r >> h) << h) != r) {
                pull((r - 1) >> h);
            }
        }
    }

    // The sum over positions lo .. hi (0 <= lo <= hi < u) of their words.
    std::int64_t sum(std::int32_t lo, std::int32_t hi)
    {
        std::int32_t l = lo + u, r = hi + 1 + u;
        push_paths(l, r);
        vec total[words] = {};
        std::uint64_t leaves = 0;
        for (; l < r; l >>= 1, r >>= 1) {
            if (l & 1) {
                add(total, leaves, l++);
            }
            if (r & 1) {
                add(total, leaves, --r);
            }
        }
        std::int64_t s = static_cast<std::int64_t>(leaves);
        for (int i = 0; i < words; ++i) {
            for (int j = 0; j < lanes; ++j) {
                const int b = i * lanes + j;
                if (b < bits) {
                    s += static_cast<std::int64_t>(total[i][j]) << b;
                }
            }
        }
        return s;
    }

    void add(vec* total, std::uint64_t& leaves, std::int32_t k) const
    {
        if (k >= u) {
            leaves += leaf[k - u];
            return;
        }
        for (int i = 0; i < words; ++i) {
            total[i] += cnt[k].v[i];
        }
    }
};

void run()
{
    std::istream& in = std::cin;
    const auto n = suite::read_int<std::int32_t>(in, "n");
    auto q = suite::read_int<std::int32_t>(in, "q");
    suite::require(0 <= n && n <= rangexor::max_n, "n must be between 0 and 2^30 - 2");
    suite::require(q >= 0, "q is negative");

    const std::int32_t u = rangexor::padded_size(n);   // positions 0 .. u-1
    std::vector<std::int32_t> a(static_cast<std::size_t>(u), 0);
    for (std::int32_t i = 1; i <= n; ++i) {
        a[i] = suite::read_int<std::int32_t>(in, "a value");
    }
    one_tree tree(a);

    std::string out;
    for (; q > 0; --q) {
        const rangexor::query e = rangexor::read_query(in);
        const std::int32_t l = std::max(e.l, 0), r = std::min(e.r, u - 1);   // clipped to the positions
        if (l > r) {   // an empty range sums to 0 and changes nothing
            if (e.t == 1) {
                out += "0\n";
            }
            continue;
        }
        if (e.t == 1) {
            out += std::to_string(tree.sum(l, r));
            out += '\n';
            continue;
        }
        const std::uint32_t x = static_cast<std::uint32_t>(e.x) & all_bits;
        update o;
        switch (e.op) {
        case '=': o = {all_bits, x, 0}; break;
        case '|': o = {x, x, 0}; break;
        case '&': o = {all_bits & ~x, 0, 0}; break;
        case '^': o = {0, 0, x}; break;
        default: break;   // an unknown operator changes nothing
        }
        if (!o.empty()) {
            tree.modify(l, r, o);
        }
    }
    std::cout << out;
}

}  // namespace

int main()
{
    suite::decouple_streams();
    return suite::run_guarded(bits == 17 ? "rangexor-one-tree" : "rangexor-one-tree-15", run);
}
