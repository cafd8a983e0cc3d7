#include "window_sum/problem/package.hpp"

#include <cstdint>
#include <string>

#include "window_sum/problem/instances.hpp"
#include "window_sum/problem/oracle.hpp"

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

struct room : problems::instance_code<program_facts, window_instances::instance, window_instances::shape,
                                      window_instances::render, window_instances::smaller> {
    static auto parse(std::string_view text, const program& p) { return window_instances::parse(text, p.reader); }
    static instance make(support::rng& g, dims size, shape s, const program& p)
    {
        instance in = window_instances::make(g, size.first, s, p.wide);
        // The huge shape also makes instances minwindow refuses; instance-gen keeps to the
        // ones it answers, cutting values from the end until its arithmetic is exact.
        if (p.wide) {
            window_instances::cut_to_exact(in);
        }
        return in;
    }
    static dims pick_size(support::rng& g, dims limit) { return {window_instances::pick_count(g, limit.first), 0}; }
    static bool keeps(const instance& in, shape s, const program& p)
    {
        return window_instances::keeps(in, s) &&
               (p.wide ? window_instances::minwindow_exact(in) : window_instances::fits32(in));
    }
    static problems::verdict judge(const instance& in, const program& p)
    {
        const auto n = static_cast<std::int64_t>(in.values.size());
        return problems::oracle_within(n, oracle_budget, [&] { return p.oracle(in); });
    }
};

// The agreement's domain, read as window-sum reads.
bool shared(std::string_view text)
{
    return problems::holds_on(window_instances::parse(text, window_instances::reader::window_sum),
                              window_instances::in_shared_domain);
}

}  // namespace

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>(
        {"window-sum", "smallest sum of values a window of W consecutive integers covers", {}, "N: n values", {8, 0},
         {10000000, 0}, false, {60, 0}},
        {
            {{"minwindow", "any signed 64-bit values on which its 64-bit arithmetic is exact (it refuses the others), "
                           "L and W over all 32 bits; values beyond 2^32 in size come from the huge shape"},
             {window_instances::reader::minwindow, true, minwindow_answer}},
            {{"window-sum", "values, L and W within signed 32 bits"},
             {window_instances::reader::window_sum, false, window_sum_answer}},
        },
        window_instances::shapes(),
        {
            {{"minwindow", "window-sum"}, "distinct values >= 1 within 32 bits, and 1 <= W <= L", "agree", shared},
        },
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        {"window-sum",
         {{"mixed", {0, 0}},
          {"mixed", {1, 0}},
          {"signs", {2, 0}},
          {"no-window", {3, 0}},
          {"extremes", {4, 0}},
          {"repeats", {5, 0}},
          {"huge", {6, 0}},
          {"agree", {20, 0}},
          {"mixed", {100, 0}}},
         {1000000, 0},
         {},
         {},
         {}});
    return p;
}

}  // namespace window_package
