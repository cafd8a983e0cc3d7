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

// Values near the 64-bit edges and near +-2^62 and +-2^61, so that a + 1, a - W, c + W
// and sums of two to four values land on both sides of the 64-bit limits.
std::int64_t huge_value(support::rng& g)
{
    constexpr std::int64_t q = std::int64_t{1} << 62;
    switch (g.uniform(0, 6)) {
    case 0: return INT64_MAX - g.uniform(0, 2);
    case 1: return INT64_MIN + g.uniform(0, 2);
    case 2: return q + g.uniform(-3, 3);
    case 3: return -q + g.uniform(-3, 3);
    case 4: return (g.chance(1, 2) ? q : -q) / 2 + g.uniform(-3, 3);
    case 5: return g.uniform(INT64_MIN, INT64_MAX);
    default: return g.uniform(-q, q) / g.uniform(1, 1000);
    }
}

// Values around the window: inside [1, L], beyond L, at the 32-bit edge, and (when
// `signs` is set) zero and negative; `huge` mixes in values of any 64-bit size.
std::int64_t random_value(support::rng& g, std::int64_t L, bool signs, bool huge)
{
    if (huge && g.chance(1, 3)) {
        return huge_value(g);
    }
    const std::int64_t top = std::clamp<std::int64_t>(L, 1, 1000000);
    switch (g.uniform(0, signs ? 11 : 8)) {
    case 0: return g.uniform(std::min(top + 1, i32_max), std::min(2 * top + 10, i32_max));   // beyond L
    case 1: return i32_max - g.uniform(0, 2);
    case 2: return g.uniform(1, i32_max);
    case 9: return g.uniform(-3, 0);
    case 10: return i32_min + g.uniform(0, 2);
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
    const bool huge = g.chance(1, 4);
    if (huge && g.chance(1, 3)) {
        in.W = g.uniform(-7, 0);   // a - W and c + W move up and down by a few
    }
    const bool repeats = g.chance(1, 2);
    auto n = g.chance(1, 20) ? 0 : g.chance(1, 6) ? g.uniform(13, 60) : g.uniform(1, 12);
    if (huge && g.chance(1, 2)) {
        // Two values a few apart whose sum is within 2 of -2^63 or of 2^63 - 1, and a few
        // small ones: the total, and with W < 0 a window holding both, land on either
        // side of the limit.
        const std::int64_t sum = g.chance(1, 2) ? INT64_MIN + g.uniform(0, 2) : INT64_MAX - g.uniform(0, 2);
        const std::int64_t x = sum / 2 - g.uniform(0, 3);
        in.values = {x, sum - x};
        n = g.uniform(2, 5);
        if (g.chance(1, 2)) {
            in.W = g.uniform(-7, -1);
        }
    }
    for (std::int64_t i = static_cast<std::int64_t>(in.values.size()); i < n; ++i) {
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
    int agreeing = 0, refused = 0, huge_answered = 0;
    for (int k = 0; k < per_shard; ++k) {
        const std::uint64_t seed = 7000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const instance in = random_instance(g);
        const std::string text = window_oracle::render(in);
        const bool fits32 = all_of_values(in, [](std::int64_t v) { return i32_min <= v && v <= i32_max; });
        const bool positive = all_of_values(in, [](std::int64_t v) { return v >= 1; });

        // minwindow against the literal candidate rule in wide arithmetic, everywhere (an
        // instance on which a quantity it forms leaves 64 bits is refused, naming that
        // quantity); that rule against the definition where the definition applies.
        const window_oracle::verdict v = window_oracle::min_window_by_candidates(in);
        if (!v.overflow.empty()) {
            ++refused;
            ASSERT_TRUE(support::rejected("minwindow", text, v.overflow)) << support::instance_report(seed, text);
            continue;
        }
        const std::string want = line(static_cast<std::int64_t>(v.answer));
        const support::run_result mw = support::run("minwindow", text);
        ASSERT_TRUE(mw.status == 0 && mw.err.empty() && mw.out == want)
            << "minwindow printed " << mw.out << "status " << mw.status << " " << mw.err
            << "want " << want << support::instance_report(seed, text);
        huge_answered += !fits32;
        if (positive && in.W >= 1 && in.L <= 2000) {
            ASSERT_TRUE(v.answer == window_oracle::min_window_by_definition(in))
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
    // The shared domain and both sides of the 64-bit limits must actually be reached, or
    // the comparisons prove nothing.
    EXPECT_GT(agreeing, per_shard / 20);
    EXPECT_GT(refused, per_shard / 50);
    EXPECT_GT(huge_answered, per_shard / 50);
}

INSTANTIATE_TEST_SUITE_P(Shards, WindowDifferential, ::testing::Range(0, 8));

}  // namespace
