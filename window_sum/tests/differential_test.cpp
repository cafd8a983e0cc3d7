// minwindow and window-sum against the brute-force oracles on seeded random instances,
// and against each other where their purposes agree (distinct values >= 1, 1 <= W <= L).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "oracle.hpp"
#include "support.hpp"

namespace {

using window_oracle::instance;

constexpr std::int64_t i32_max = INT32_MAX;
constexpr std::int64_t i32_min = INT32_MIN;
constexpr std::int64_t minwindow_limit = std::int64_t{1} << 32;

std::int64_t clamp32(std::int64_t x) { return std::clamp(x, i32_min, i32_max); }

std::int64_t random_l(support::rng& g)
{
    switch (g.uniform(0, 9)) {
    case 0: return g.uniform(41, 400);
    case 1: return g.chance(1, 3) ? i32_max : g.uniform(1000000000, i32_max);
    case 2: return g.uniform(-12, 0);
    default: return g.uniform(1, 40);
    }
}

std::int64_t random_w(support::rng& g, std::int64_t L)
{
    switch (g.uniform(0, 11)) {
    case 0: return 1;
    case 1: return clamp32(L + g.uniform(1, 6));                        // no window fits
    case 2: return g.uniform(-5, 0);
    case 3: return g.chance(1, 2) ? i32_max : i32_min;
    case 4: return clamp32(L);                                          // one window
    default: return L >= 1 ? g.uniform(1, std::min<std::int64_t>(L, 60)) : g.uniform(1, 8);
    }
}

// Values around the window: inside [1, L], beyond L, at the 32-bit edge, and (when
// `signs` is set) zero and negative; `huge` lets minwindow's own bound in.
std::int64_t random_value(support::rng& g, std::int64_t L, bool signs, bool huge)
{
    const std::int64_t top = std::clamp<std::int64_t>(L, 1, 1000000);
    switch (g.uniform(0, signs ? 11 : 8)) {
    case 0: return g.uniform(std::min(top + 1, i32_max), std::min(2 * top + 10, i32_max));   // beyond L
    case 1: return huge ? minwindow_limit - g.uniform(0, 2) : i32_max - g.uniform(0, 2);
    case 2: return g.uniform(1, i32_max);
    case 9: return g.uniform(-3, 0);
    case 10: return huge ? -minwindow_limit + g.uniform(0, 2) : i32_min + g.uniform(0, 2);
    case 11: return -g.uniform(1, top + 5);
    default: return g.uniform(1, top + 3);
    }
}

instance random_instance(support::rng& g)
{
    instance in;
    in.L = random_l(g);
    in.W = random_w(g, in.L);
    const bool signs = g.chance(1, 3);
    const bool huge = g.chance(1, 8);
    const bool repeats = g.chance(1, 2);
    const auto n = g.chance(1, 20) ? 0 : g.chance(1, 6) ? g.uniform(13, 60) : g.uniform(1, 12);
    for (std::int64_t i = 0; i < n; ++i) {
        if (repeats && !in.values.empty() && g.chance(1, 3)) {
            in.values.push_back(g.pick(in.values));
        } else {
            in.values.push_back(random_value(g, in.L, signs, huge));
        }
    }
    return in;
}

bool all_of_values(const instance& in, auto keep)
{
    return std::all_of(in.values.begin(), in.values.end(), keep);
}

std::string line(std::int64_t x) { return std::to_string(x) + "\n"; }

class WindowDifferential : public ::testing::TestWithParam<int> {};

TEST_P(WindowDifferential, MatchesOraclesAndEachOther)
{
    constexpr int per_shard = 150;
    int agreeing = 0;
    for (int k = 0; k < per_shard; ++k) {
        const std::uint64_t seed = 7000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const instance in = random_instance(g);
        const std::string text = window_oracle::render(in);
        const bool fits32 = all_of_values(in, [](std::int64_t v) { return i32_min <= v && v <= i32_max; });
        const bool positive = all_of_values(in, [](std::int64_t v) { return v >= 1; });

        // minwindow against the literal candidate rule, everywhere; that rule against the
        // definition where the definition applies.
        const std::int64_t by_candidates = window_oracle::min_window_by_candidates(in);
        const support::run_result mw = support::run("minwindow", text);
        ASSERT_TRUE(mw.status == 0 && mw.err.empty() && mw.out == line(by_candidates))
            << "minwindow printed " << mw.out << "status " << mw.status << " " << mw.err
            << "want " << by_candidates << "\n" << support::instance_report(seed, text);
        if (positive && in.W >= 1 && in.L <= 2000) {
            ASSERT_EQ(by_candidates, window_oracle::min_window_by_definition(in))
                << "minwindow's starts miss a window\n" << support::instance_report(seed, text);
        }
        if (!fits32) {
            continue;   // beyond window-sum's 32-bit values
        }
        const std::string family = line(window_oracle::window_sum_family(in));
        const support::run_result ws = support::run("window-sum", text);
        ASSERT_TRUE(ws.status == 0 && ws.err.empty() && ws.out == family)
            << "window-sum printed " << ws.out << "status " << ws.status << " " << ws.err
            << "want " << family << support::instance_report(seed, text);
        const bool distinct = window_oracle::distinct(in).size() == in.values.size();
        if (distinct && positive && 1 <= in.W && in.W <= in.L) {
            ++agreeing;
            ASSERT_EQ(mw.out, ws.out) << "the programs disagree\n" << support::instance_report(seed, text);
        }
    }
    // The shared domain must actually be reached, or the comparison proves nothing.
    EXPECT_GT(agreeing, per_shard / 20);
}

INSTANTIATE_TEST_SUITE_P(Shards, WindowDifferential, ::testing::Range(0, 8));

}  // namespace
