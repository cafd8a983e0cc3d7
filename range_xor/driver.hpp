// The range-XOR solver around the trees: reads the instance, builds one xor_stree per
// bit plane, answers the queries in order. Each revision's entry picks the plane count
// and the update form; everything else is shared.
//
// Input: n q, then a_1 .. a_n, then q queries "t l r" (t = 1: sum), "3 l r x op"
// (op one of = ^ | &, anything else changes nothing), or "t l r x" (any other t: assign).
// Output: one line per sum query, the sum over p in [l, r] of the low B bits of
// (a_p XOR p). Positions run over 0 .. u-1, u the smallest power of two above n + 1;
// ranges are clipped to them, and the spare cells 0 and n+1 .. u-1 take part.
#pragma once

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include <unistd.h>

#include "storage_estimate.hpp"
#include "suite/input.hpp"
#include "xor_stree.hpp"

namespace rangexor {

// Largest n whose padded size (a power of two above n + 1) is a signed 32-bit position count.
inline constexpr std::int32_t max_n = (1 << 30) - 2;

// Smallest power of two strictly greater than n + 1 (never less than 2).
inline std::int32_t padded_size(std::int32_t n)
{
    std::int32_t u = 1;
    while (u <= n + 1) {
        u *= 2;
    }
    return u;
}

// The bytes the trees of one run take (the validator refuses by the same estimate).
inline std::uint64_t storage_estimate(std::int32_t u, int plane_count)
{
    return rangexor_storage::estimate(static_cast<std::uint64_t>(u), plane_count);
}

inline std::uint64_t physical_memory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long page_size = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || page_size <= 0) {
        return UINT64_MAX;
    }
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(page_size);
}

// One query as read: kind t, bounds l and r, operand x, operator op ('=' unless t = 3).
struct query {
    std::int32_t t = 1, l = 0, r = 0, x = 0;
    char op = '=';
};

inline query read_query(std::istream& in)
{
    query e;
    e.t = suite::read_int<std::int32_t>(in, "a query kind");
    e.l = suite::read_int<std::int32_t>(in, "a query bound");
    e.r = suite::read_int<std::int32_t>(in, "a query bound");
    if (e.t != 1) {
        e.x = suite::read_int<std::int32_t>(in, "an operand");
        if (e.t == 3) {
            e.op = suite::read_char(in, "an operator");
        }
    }
    return e;
}

// Queries answered together, plane by plane (see solve): up to 20 MB of them, so that a
// run of up to a million queries takes each plane's tree into cache once.
inline constexpr std::int32_t batch_size = 1 << 20;

// What an update query does to one plane, given its operator and the plane's bit of x:
// nothing, an assignment of that bit ("=" always; "|" where the bit is 1, "&" where it is
// 0), or a flip ("^" where the bit is 1).
enum class plane_update { none, assign, flip };

inline plane_update update_of(char op, std::int32_t bit)
{
    switch (op) {
    case '=':
        return plane_update::assign;
    case '^':
        return bit == 1 ? plane_update::flip : plane_update::none;
    case '|':
        return bit == 1 ? plane_update::assign : plane_update::none;
    case '&':
        return bit == 0 ? plane_update::assign : plane_update::none;
    default:   // an unknown operator changes nothing
        return plane_update::none;
    }
}

// Planes walked together by the tagged revisions (see answer_grouped). Groups of 3 to 6
// measured alike; 2 and 8 share less of the walk or keep more trees in cache at once.
inline constexpr int plane_group = xor_stree<update_form::tagged>::group_max;

// Answers a batch in the tagged revisions: the planes go in groups of plane_group
// consecutive ones, and each query is one group walk per group (xor_stree::q_sum_group,
// q_update_group), which gives every plane's tree exactly the operations, in the same
// order, that a plane-by-plane loop would give it.
inline void answer_grouped(std::vector<xor_stree<update_form::tagged>>& trees, const std::vector<query>& batch,
                           std::vector<std::int64_t>& sums)
{
    using tree = xor_stree<update_form::tagged>;
    const int plane_count = static_cast<int>(trees.size());
    for (int first = 0; first < plane_count; first += plane_group) {
        const int count = std::min(plane_group, plane_count - first);
        tree* group[plane_group];
        for (int i = 0; i < count; ++i) {
            group[i] = &trees[static_cast<std::size_t>(first + i)];
        }
        for (std::size_t k = 0; k < batch.size(); ++k) {
            const query& e = batch[k];
            if (e.l > e.r) {   // an empty range sums to 0 and changes nothing
                continue;
            }
            if (e.t == 1) {
                std::int32_t counts[plane_group];
                tree::q_sum_group(group, count, e.l, e.r, counts);
                for (int i = 0; i < count; ++i) {
                    sums[k] += static_cast<std::int64_t>(counts[i]) << (first + i);
                }
                continue;
            }
            // The planes the update reaches, and the bit each is given (none for a flip).
            // An operator does one kind of thing wherever it does anything, so the planes
            // it reaches all take the same kind.
            tree* taking[plane_group];
            std::int32_t bits[plane_group];
            int taken = 0;
            plane_update kind = plane_update::none;
            for (int i = 0; i < count; ++i) {
                const std::int32_t bit = (e.x >> (first + i)) & 1;
                if (const plane_update u = update_of(e.op, bit); u != plane_update::none) {
                    taking[taken] = group[i];
                    bits[taken] = bit;
                    ++taken;
                    kind = u;
                }
            }
            if (taken > 0) {
                tree::q_update_group(taking, taken, e.l, e.r, kind == plane_update::flip ? nullptr : bits);
            }
        }
    }
}

// Answers a batch plane by plane: each plane's tree takes the batch's operations in
// order, one tree operation per query (the untagged revisions' updates walk down to the
// blocks, which a group walk does not share).
template <update_form Form>
void answer_by_plane(std::vector<xor_stree<Form>>& trees, const std::vector<query>& batch,
                     std::vector<std::int64_t>& sums)
{
    const int plane_count = static_cast<int>(trees.size());
    for (int b = 0; b < plane_count; ++b) {
        xor_stree<Form>& tree = trees[b];
        const std::int32_t last = tree.n - 1;
        for (std::size_t k = 0; k < batch.size(); ++k) {
            const query& e = batch[k];
            if (e.l > e.r) {   // an empty range sums to 0 and changes nothing
                continue;
            }
            if (e.t == 1) {
                sums[k] += static_cast<std::int64_t>(tree.q_sum(1, 0, last, e.l, e.r)) << b;
                continue;
            }
            const std::int32_t bit = (e.x >> b) & 1;
            switch (update_of(e.op, bit)) {
            case plane_update::assign:
                tree.q_set(1, 0, last, e.l, e.r, bit);
                break;
            case plane_update::flip:
                tree.q_inverse(1, 0, last, e.l, e.r);
                break;
            case plane_update::none:
                break;
            }
        }
    }
}

template <int plane_count, update_form Form>
void solve()
{
    std::istream& in = std::cin;
    std::ostream& out = std::cout;

    const auto n = suite::read_int<std::int32_t>(in, "n");
    auto q = suite::read_int<std::int32_t>(in, "q");
    suite::require(n >= 0, "n is negative");
    suite::require(q >= 0, "q is negative");
    suite::require(n <= max_n, "n is above " + std::to_string(max_n) +
                                   ": the padded array would not fit signed 32-bit positions");
    const std::int32_t u = padded_size(n);
    const std::uint64_t need = storage_estimate(u, plane_count);
    suite::require(need <= physical_memory(),
                   "n = " + std::to_string(n) + " needs about " + std::to_string(need >> 20) +
                       " MiB, more than this machine has");

    // Read before sizing, so a truncated instance is reported before storage is taken.
    std::vector<std::int32_t> values;
    values.reserve(static_cast<std::size_t>(u));
    values.push_back(0);
    for (std::int32_t i = 1; i <= n; ++i) {
        values.push_back(suite::read_int<std::int32_t>(in, "a value"));
    }
    values.resize(static_cast<std::size_t>(u), 0);

    std::vector<std::int32_t> plane_bits(static_cast<std::size_t>(u), 0);
    const tree_arena arena;   // all tree storage; closed after the trees are gone
    std::vector<xor_stree<Form>> trees;
    trees.reserve(plane_count);
    for (int b = 0; b < plane_count; ++b) {
        for (std::int32_t i = 1; i <= n; ++i) {
            plane_bits[i] = (values[i] >> b) & 1;
        }
        trees.emplace_back(plane_bits, b);
    }

    // The planes are independent, so the queries are answered a batch at a time, plane
    // by plane (or group of planes by group): every tree receives exactly the operations,
    // in exactly the order, that a query-by-query loop would give it, but one plane's tree
    // (3 to 17 MB at n = 200000), or one group's, stays in cache for the whole batch
    // instead of all planes' trees being walked for every query.
    std::vector<query> batch;
    std::vector<std::int64_t> sums;
    batch.reserve(static_cast<std::size_t>(std::min(q, batch_size)));
    while (q > 0) {
        batch.clear();
        std::exception_ptr fault;   // input that ends the run; the batch before it is answered
        try {
            while (q > 0 && static_cast<std::int32_t>(batch.size()) < batch_size) {
                batch.push_back(read_query(in));
                --q;
            }
        } catch (const suite::input_error&) {
            fault = std::current_exception();
        }

        sums.assign(batch.size(), 0);
        if constexpr (Form == update_form::tagged) {
            answer_grouped(trees, batch, sums);
        } else {
            answer_by_plane(trees, batch, sums);
        }
        for (std::size_t k = 0; k < batch.size(); ++k) {
            if (batch[k].t == 1) {
                out << sums[k] << '\n';
            }
        }
        if (fault) {
            std::rethrow_exception(fault);
        }
    }
}

// The whole program: stream set-up, then one run of the solver.
template <int plane_count, update_form Form>
int main_of(const char* program)
{
    suite::decouple_streams();
    return suite::run_guarded(program, solve<plane_count, Form>);
}

}  // namespace rangexor
