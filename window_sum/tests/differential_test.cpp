// minwindow and window-sum against the brute-force oracles on seeded random instances of
// every shape of the shared generator, and against each other where their purposes agree
// (distinct values >= 1, 1 <= W <= L).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "window_sum/problem/instances.hpp"
#include "window_sum/problem/oracle.hpp"
#include "support.hpp"

namespace {

using window_instances::instance;
using window_instances::shape;

std::string line(std::int64_t x) { return std::to_string(x) + "\n"; }

class WindowDifferential : public ::testing::TestWithParam<int> {};

TEST_P(WindowDifferential, MatchesOraclesAndEachOther)
{
    // The mixed shape hits every edge at once; each other shape gets a few cases of its own,
    // and the huge one enough to reach both sides of the 64-bit limits.
    constexpr int mixed_cases = 150;
    constexpr int huge_cases = 60;
    const int other_shapes = static_cast<int>(window_instances::shapes().size()) - 1;
    int agreeing = 0, refused = 0, huge_answered = 0;
    for (int k = 0; k < mixed_cases + huge_cases + 4 * other_shapes; ++k) {
        const std::uint64_t seed = 7000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const int j = k - mixed_cases - huge_cases;
        const auto s = k < mixed_cases ? shape::mixed : j < 0 ? shape::huge : static_cast<shape>(1 + j % other_shapes);
        const instance in = window_instances::make(g, window_instances::pick_count(g, 60), s, true);
        const std::string text = window_instances::render(in);
        const bool positive = std::all_of(in.values.begin(), in.values.end(), [](std::int64_t v) { return v >= 1; });

        // minwindow against the literal candidate rule in wide arithmetic, everywhere (an
        // instance on which a quantity it forms leaves 64 bits is refused, naming that
        // quantity); that rule against the definition where the definition applies.
        const window_oracle::verdict v = window_oracle::min_window_by_candidates(in);
        ASSERT_EQ(window_instances::minwindow_exact(in), v.overflow.empty())
            << "the parser's overflow rule and the oracle's differ\n" << support::instance_report(seed, text);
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
        huge_answered += !window_instances::fits32(in);
        if (positive && in.W >= 1 && in.L <= 2000) {
            ASSERT_TRUE(v.answer == window_oracle::min_window_by_definition(in))
                << "minwindow's starts miss a window\n" << support::instance_report(seed, text);
        }
        if (!window_instances::fits32(in)) {
            continue;   // beyond window-sum's 32-bit values
        }
        const std::string family = line(window_oracle::window_sum_family(in));
        const support::run_result ws = support::run("window-sum", text);
        ASSERT_TRUE(ws.status == 0 && ws.err.empty() && ws.out == family)
            << "window-sum printed " << ws.out << "status " << ws.status << " " << ws.err
            << "want " << family << support::instance_report(seed, text);
        if (window_instances::in_shared_domain(in)) {
            ++agreeing;
            ASSERT_EQ(mw.out, ws.out) << "the programs disagree\n" << support::instance_report(seed, text);
        } else {
            ASSERT_NE(s, shape::agree) << "agree instances are in the shared domain";
        }
    }
    // The shared domain and both sides of the 64-bit limits must actually be reached, or
    // the comparisons prove nothing.
    EXPECT_GT(agreeing, mixed_cases / 20);
    EXPECT_GT(refused, huge_cases / 10);
    EXPECT_GT(huge_answered, huge_cases / 10);
}

INSTANTIATE_TEST_SUITE_P(Shards, WindowDifferential, ::testing::Range(0, 8));

}  // namespace
