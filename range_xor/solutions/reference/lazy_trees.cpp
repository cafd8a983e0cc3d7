// Accepted, O((n + q) * 17 * log n): rangexor-c's answers from 17 ordinary lazy segment
// trees, one per bit plane, each node holding how many of its positions have the bit set
// in (a_p XOR p) and a pending tag (set the value's bit to 0 or 1, then flip it), walked
// recursively: the plain solution of the intended method, without the suite's tuning.
// Positions 0 .. u - 1, u the smallest power of two above n + 1 (the cells beyond 1 .. n
// start at 0 and take part like the others); only the low 17 bits count.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

namespace {

constexpr int planes = 17;

// How many p in [0, x) have bit b set.
std::int64_t bit_count_below(std::int64_t x, int b)
{
    const std::int64_t period = std::int64_t{1} << (b + 1), half = std::int64_t{1} << b;
    return x / period * half + std::max<std::int64_t>(0, x % period - half);
}

// One bit plane: counts of (a_p XOR p)'s bit b over each node's range.
struct plane_tree {
    int bit = 0;
    std::int64_t size = 1;
    std::vector<std::int32_t> ones;
    std::vector<std::int8_t> set_to;   // -1: no assignment pending, else the value's bit
    std::vector<std::int8_t> flip;     // a flip pending after the assignment

    // How many positions of [lo, hi] have bit `bit` of p set.
    std::int64_t index_ones(std::int64_t lo, std::int64_t hi) const
    {
        return bit_count_below(hi + 1, bit) - bit_count_below(lo, bit);
    }
    void apply_set(std::size_t node, std::int64_t lo, std::int64_t hi, int v)
    {
        const std::int64_t p = index_ones(lo, hi);
        ones[node] = static_cast<std::int32_t>(v ? (hi - lo + 1) - p : p);
        set_to[node] = static_cast<std::int8_t>(v);
        flip[node] = 0;
    }
    void apply_flip(std::size_t node, std::int64_t lo, std::int64_t hi)
    {
        ones[node] = static_cast<std::int32_t>((hi - lo + 1) - ones[node]);
        flip[node] ^= 1;
    }
    void push(std::size_t node, std::int64_t lo, std::int64_t hi)
    {
        const std::int64_t mid = (lo + hi) / 2;
        if (set_to[node] >= 0) {
            apply_set(2 * node, lo, mid, set_to[node]);
            apply_set(2 * node + 1, mid + 1, hi, set_to[node]);
            set_to[node] = -1;
        }
        if (flip[node]) {
            apply_flip(2 * node, lo, mid);
            apply_flip(2 * node + 1, mid + 1, hi);
            flip[node] = 0;
        }
    }
    void build(std::size_t node, std::int64_t lo, std::int64_t hi, const std::vector<std::uint32_t>& a)
    {
        if (lo == hi) {
            ones[node] = static_cast<std::int32_t>(((a[static_cast<std::size_t>(lo)] ^ static_cast<std::uint32_t>(lo)) >> bit) & 1);
            return;
        }
        const std::int64_t mid = (lo + hi) / 2;
        build(2 * node, lo, mid, a);
        build(2 * node + 1, mid + 1, hi, a);
        ones[node] = ones[2 * node] + ones[2 * node + 1];
    }
    void init(int b, std::int64_t u, const std::vector<std::uint32_t>& a)
    {
        bit = b;
        size = u;
        ones.assign(static_cast<std::size_t>(2 * u), 0);
        set_to.assign(static_cast<std::size_t>(2 * u), -1);
        flip.assign(static_cast<std::size_t>(2 * u), 0);
        build(1, 0, u - 1, a);
    }
    // kind 0: set the value's bit to v; kind 1: flip it.
    void update(std::size_t node, std::int64_t lo, std::int64_t hi, std::int64_t l, std::int64_t r, int kind, int v)
    {
        if (r < lo || hi < l) {
            return;
        }
        if (l <= lo && hi <= r) {
            if (kind == 0) {
                apply_set(node, lo, hi, v);
            } else {
                apply_flip(node, lo, hi);
            }
            return;
        }
        push(node, lo, hi);
        const std::int64_t mid = (lo + hi) / 2;
        update(2 * node, lo, mid, l, r, kind, v);
        update(2 * node + 1, mid + 1, hi, l, r, kind, v);
        ones[node] = ones[2 * node] + ones[2 * node + 1];
    }
    std::int64_t count(std::size_t node, std::int64_t lo, std::int64_t hi, std::int64_t l, std::int64_t r)
    {
        if (r < lo || hi < l) {
            return 0;
        }
        if (l <= lo && hi <= r) {
            return ones[node];
        }
        push(node, lo, hi);
        const std::int64_t mid = (lo + hi) / 2;
        return count(2 * node, lo, mid, l, r) + count(2 * node + 1, mid + 1, hi, l, r);
    }
};

}  // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::int64_t n = 0, q = 0;
    if (!(std::cin >> n >> q) || n < 0 || n > 1000000 || q < 0) {
        std::cerr << "rangexor-lazy-trees: bad n or q\n";
        return 1;
    }
    std::int64_t u = 1;
    while (u <= n + 1) {
        u *= 2;
    }
    std::vector<std::uint32_t> a(static_cast<std::size_t>(u), 0);
    for (std::int64_t p = 1; p <= n; ++p) {
        std::int64_t v = 0;
        std::cin >> v;
        a[static_cast<std::size_t>(p)] = static_cast<std::uint32_t>(v);
    }
    std::vector<plane_tree> trees(planes);
    for (int b = 0; b < planes; ++b) {
        trees[static_cast<std::size_t>(b)].init(b, u, a);
    }
    std::string out;
    for (std::int64_t k = 0; k < q; ++k) {
        std::int64_t t = 0, l = 0, r = 0;
        if (!(std::cin >> t >> l >> r)) {
            std::cerr << "rangexor-lazy-trees: the input ends early\n";
            return 1;
        }
        const std::int64_t lo = std::max<std::int64_t>(l, 0), hi = std::min(r, u - 1);
        if (t == 1) {
            std::int64_t sum = 0;
            for (int b = 0; b < planes && lo <= hi; ++b) {
                sum += trees[static_cast<std::size_t>(b)].count(1, 0, u - 1, lo, hi) << b;
            }
            out += std::to_string(sum);
            out += '\n';
            continue;
        }
        std::int64_t x = 0;
        char op = '=';
        std::cin >> x;
        if (t == 3) {
            std::cin >> op;
        }
        if (lo > hi) {
            continue;
        }
        for (int b = 0; b < planes; ++b) {
            const int xb = static_cast<int>((static_cast<std::uint32_t>(x) >> b) & 1);
            plane_tree& tree = trees[static_cast<std::size_t>(b)];
            if (op == '=') {
                tree.update(1, 0, u - 1, lo, hi, 0, xb);
            } else if (op == '^' && xb) {
                tree.update(1, 0, u - 1, lo, hi, 1, 0);
            } else if (op == '|' && xb) {
                tree.update(1, 0, u - 1, lo, hi, 0, 1);
            } else if (op == '&' && !xb) {
                tree.update(1, 0, u - 1, lo, hi, 0, 0);
            }
        }
    }
    std::cout << out;
    return 0;
}
