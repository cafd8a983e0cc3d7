// rangexor-one-tree: the reference the range-XOR timings are measured against. It reads
// what rangexor-c reads and prints what rangexor-c prints, but keeps all 17 bits in one
// recursive lazy segment tree over the positions 0 .. u-1: node v holds, for each bit b,
// how many positions p of its interval have bit b of (a_p XOR p) set, and a tag that
// composes the assignments and flips of any set of bits pending for its children.
// A query costs one walk of O(log u) nodes, each touching 17 counts. It reads with the
// solvers' own reader (driver.hpp), so the two differ only in how they answer.
// A benchmark helper, not a deliverable.
#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "driver.hpp"
#include "suite/input.hpp"

namespace {

constexpr int bits = 17;
constexpr std::uint32_t all_bits = (1u << bits) - 1;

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

// Positions p in [0, x) with bit b set (x >= 0): 2^b in each full period of 2^(b+1),
// and what the last, partial period holds beyond its first half.
std::int32_t ones_below(std::int32_t x, int b)
{
    const std::int32_t half = std::int32_t{1} << b;
    return (x >> (b + 1) << b) + std::max(0, (x & (2 * half - 1)) - half);
}

struct one_tree {
    using counts = std::array<std::int32_t, bits>;

    std::int32_t u;
    std::vector<counts> cnt;   // exact for node v once every tag above v is pushed
    std::vector<update> tag;   // pending for v's children, already applied to cnt[v]

    explicit one_tree(const std::vector<std::int32_t>& a)
        : u(static_cast<std::int32_t>(a.size())), cnt(2 * a.size()), tag(2 * a.size())
    {
        build(1, 0, u - 1, a);
    }

    void pull(std::int32_t v)
    {
        for (int b = 0; b < bits; ++b) {
            cnt[v][b] = cnt[2 * v][b] + cnt[2 * v + 1][b];
        }
    }

    void build(std::int32_t v, std::int32_t l, std::int32_t r, const std::vector<std::int32_t>& a)
    {
        if (l == r) {
            const std::uint32_t w = static_cast<std::uint32_t>(a[l]) ^ static_cast<std::uint32_t>(l);
            for (int b = 0; b < bits; ++b) {
                cnt[v][b] = static_cast<std::int32_t>((w >> b) & 1);
            }
            return;
        }
        const std::int32_t mid = (l + r) / 2;
        build(2 * v, l, mid, a);
        build(2 * v + 1, mid + 1, r, a);
        pull(v);
    }

    void apply(std::int32_t v, std::int32_t l, std::int32_t r, const update& o)
    {
        const std::int32_t len = r - l + 1;
        for (int b = 0; b < bits; ++b) {
            if ((o.assign >> b) & 1) {
                // Bit b of (a_p XOR p) is set where bit b of p differs from the assigned bit.
                const std::int32_t odd = ones_below(r + 1, b) - ones_below(l, b);
                cnt[v][b] = (o.value >> b) & 1 ? len - odd : odd;
            } else if ((o.flip >> b) & 1) {
                cnt[v][b] = len - cnt[v][b];
            }
        }
        tag[v].then(o);
    }

    void push(std::int32_t v, std::int32_t l, std::int32_t r)
    {
        if (tag[v].empty()) {
            return;
        }
        const std::int32_t mid = (l + r) / 2;
        apply(2 * v, l, mid, tag[v]);
        apply(2 * v + 1, mid + 1, r, tag[v]);
        tag[v] = update{};
    }

    void modify(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr, const update& o)
    {
        if (qr < l || r < ql) {
            return;
        }
        if (ql <= l && r <= qr) {
            apply(v, l, r, o);
            return;
        }
        push(v, l, r);
        const std::int32_t mid = (l + r) / 2;
        modify(2 * v, l, mid, ql, qr, o);
        modify(2 * v + 1, mid + 1, r, ql, qr, o);
        pull(v);
    }

    std::int64_t sum(std::int32_t v, std::int32_t l, std::int32_t r, std::int32_t ql, std::int32_t qr)
    {
        if (qr < l || r < ql) {
            return 0;
        }
        if (ql <= l && r <= qr) {
            std::int64_t s = 0;
            for (int b = 0; b < bits; ++b) {
                s += static_cast<std::int64_t>(cnt[v][b]) << b;
            }
            return s;
        }
        push(v, l, r);
        const std::int32_t mid = (l + r) / 2;
        return sum(2 * v, l, mid, ql, qr) + sum(2 * v + 1, mid + 1, r, ql, qr);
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

    for (; q > 0; --q) {
        const rangexor::query e = rangexor::read_query(in);
        if (e.t == 1) {
            std::cout << tree.sum(1, 0, u - 1, e.l, e.r) << '\n';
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
            tree.modify(1, 0, u - 1, e.l, e.r, o);
        }
    }
}

}  // namespace

int main()
{
    suite::decouple_streams();
    return suite::run_guarded("rangexor-one-tree", run);
}
