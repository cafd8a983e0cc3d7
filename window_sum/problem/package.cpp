#include "window_sum/problem/package.hpp"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "window_sum/problem/instances.hpp"
#include "window_sum/problem/oracle.hpp"
#include "window_sum/problem/statement.hpp"

namespace window_package {

namespace {

using problems::dims;
using window_instances::instance;

// What sets a program apart for the judge: how it reads, whether it takes 64-bit values
// (kept to where its 64-bit arithmetic is exact: it refuses the others) or values within
// 32 bits, and what it must print.
struct program_facts {
    window_instances::reader reader;
    bool wide;
    std::string (*oracle)(const instance&);
};

// The validator has refused every instance on which minwindow's 64-bit arithmetic is not
// exact (the window tests hold that rule to the oracle's), so this one has an answer.
std::string minwindow_answer(const instance& in)
{
    const window_oracle::verdict v = window_oracle::min_window_by_candidates(in);
    return std::to_string(static_cast<std::int64_t>(v.answer)) + "\n";
}

std::string window_sum_answer(const instance& in)
{
    return std::to_string(window_oracle::window_sum_family(in)) + "\n";
}

// Past this many values the oracles would be too slow.
constexpr std::int64_t oracle_budget = 2000;

struct room : problems::instance_code<program_facts, window_instances::instance, window_instances::shape_table,
                                      window_instances::render, window_instances::smaller> {
    static auto parse(std::string_view text, const program& p) { return window_instances::parse(text, p.reader); }
    static instance make(support::rng& g, dims size, shape s, const program& p)
    {
        instance in = window_instances::make(g, size.first, s, p.wide);
        // The huge shape also makes instances minwindow refuses; instance-gen keeps to the
        // ones it answers, with values from the end replaced until its arithmetic is exact.
        if (p.wide) {
            window_instances::keep_exact(in);
        }
        return in;
    }
    static dims pick_size(support::rng& g, dims limit) { return {window_instances::pick_count(g, limit.first), 0}; }
    static bool keeps(const instance& in, shape s, const program& p)
    {
        return window_instances::keeps(in, s) &&
               (p.wide ? window_instances::minwindow_exact(in) : window_instances::fits32(in));
    }
    // Into the statement's limits (the package's declaration below): a window of at
    // least one integer inside [1, L], values of at least 1. W <= 0, L <= 0 and values
    // below 1 are the programs' own edges.
    static void to_statement(instance& in, const program& p)
    {
        in.L = std::max<std::int64_t>(in.L, 1);
        in.W = std::max<std::int64_t>(in.W, 1);
        for (std::int64_t& v : in.values) {
            if (v < 1) {
                v = v < -(INT64_MAX - 1) ? INT64_MAX : 1 - v;
                v = p.wide ? v : std::min(v, window_instances::i32_max);
            }
        }
        if (p.wide) {
            window_instances::keep_exact(in);
        }
    }
    static instance make_large(support::rng& g, dims size, problems::domain, const program& p)
    {
        return make(g, size, shape::extremes, p);
    }
    static problems::verdict judge(const instance& in, const program& p)
    {
        const auto n = static_cast<std::int64_t>(in.values.size());
        return problems::oracle_within(n, oracle_budget, [&] { return p.oracle(in); });
    }
};

// The room's optional hooks, each its function or no_hook (toolkit/package.hpp).
constexpr problems::room_hooks<room> hooks{.to_statement = room::to_statement,
                                            .make_large = room::make_large,
                                            .all = problems::no_hook,
                                            .statement_fault = window_statement::fault};

// The agreement's domain, read as window-sum reads.
bool shared(std::string_view text)
{
    return problems::holds_on(window_instances::parse(text, window_instances::reader::window_sum),
                              window_instances::in_shared_domain);
}

}  // namespace

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>({
        .problem = {.name = "window-sum",
                    .solves = "smallest sum of values a window of W consecutive integers covers",
                    .size = "N: n values", .usual = {8, 0}, .largest = {10000000, 0}, .random_limit = {60, 0}},
        .programs =
            {
                {.info = {.name = "minwindow",
                          .domain = "any signed 64-bit values on which its 64-bit arithmetic is exact (it refuses the "
                                    "others), L and W over all 32 bits; values beyond 2^32 in size come from the huge "
                                    "shape"},
                 .facts = {.reader = window_instances::reader::minwindow, .wide = true, .oracle = minwindow_answer}},
                {.info = {.name = "window-sum", .domain = "values, L and W within signed 32 bits"},
                 .facts = {.reader = window_instances::reader::window_sum, .wide = false, .oracle = window_sum_answer}},
            },
        .agreements = {{.programs = {"minwindow", "window-sum"},
                        .where = "distinct values >= 1 within 32 bits, and 1 <= W <= L",
                        .shape = "agree",
                        .holds = shared}},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        .recipe = {.program = "window-sum",
                   .small = {{.shape = "mixed", .size = {0, 0}}, {.shape = "mixed", .size = {1, 0}},
                             {.shape = "signs", .size = {2, 0}}, {.shape = "no-window", .size = {3, 0}},
                             {.shape = "extremes", .size = {4, 0}}, {.shape = "repeats", .size = {5, 0}},
                             {.shape = "huge", .size = {6, 0}}, {.shape = "agree", .size = {20, 0}},
                             {.shape = "mixed", .size = {100, 0}}},
                   .full = {1000000, 0}},
        // A contestant's statement: a window of at least one integer inside [1, L], values
        // of at least 1 (minwindow's where its 64-bit arithmetic is exact); n up to the
        // full size of the stress runs.
        .statement = {.limits = {{.name = "n", .lower = 0, .upper = 1000000, .counts = "values"},
                                 {.name = "L", .lower = 1, .upper = INT32_MAX, .counts = "the limit"},
                                 {.name = "W", .lower = 1, .upper = INT32_MAX, .counts = "the window's width"},
                                 {.name = "a_i", .lower = 1, .upper = INT64_MAX, .counts = "each value"},
                                 {.name = "a_i", .lower = 1, .upper = INT32_MAX, .counts = "each value",
                                  .program = "window-sum"}},
                      .rules = {"minwindow: its 64-bit arithmetic exact on the instance"},
                      .program_adds = "W ≤ 0, L ≤ 0, zero and negative values",
                      .full = {1000000, 0}},
        .hooks = hooks,
        // The problem as its package names it; the uuid is fixed for good.
        .contest = {.title = "Window sums", .uuid = "aa40b749-9bd3-402c-85f6-61c11e609f4b"},
        // The solutions solver-judge's limits are set with, beside the judged program.
        .judging = {.accepted = {{.name = "accepted-plain-window-sum", .answers_as = {"window-sum"}}},
                    .time_out = {{.name = "slow-window-sum-rescan", .answers_as = {"window-sum", "minwindow"}}},
                    .memory_mib = 256},
    });
    return p;
}

}  // namespace window_package
