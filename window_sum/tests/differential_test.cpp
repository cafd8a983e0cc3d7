// minwindow and window-sum against the brute-force oracles on seeded random instances of
// every shape of the shared generator, and against each other where their purposes agree
// (distinct values >= 1, 1 <= W <= L).
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "instances.hpp"
#include "oracle.hpp"
#include "support.hpp"

namespace {

using window_instances::instance;
using window_instances::shape;

std::string line(std::int64_t x) { return std::to_string(x) + "\n"; }

class WindowDifferential : public ::testing::TestWithParam<int> {};

TEST_P(WindowDifferential, MatchesOraclesAndEachOther)
{
    // The mixed shape hits every edge at once; each other shape gets a few cases of its own.
    constexpr int mixed_cases = 150;
    const int other_shapes = static_cast<int>(window_instances::shapes().size()) - 1;
    int agreeing = 0;
    for (int k = 0; k < mixed_cases + 4 * other_shapes; ++k) {
        const std::uint64_t seed = 7000003ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);
        const auto s = static_cast<shape>(k < mixed_cases ? 0 : 1 + (k - mixed_cases) % other_shapes);
        const instance in = window_instances::make(g, window_instances::pick_count(g, 60), s, true);
        const std::string text = window_instances::render(in);
        const bool positive = std::all_of(in.values.begin(), in.values.end(), [](std::int64_t v) { return v >= 1; });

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
    // The shared domain must actually be reached, or the comparison proves nothing.
    EXPECT_GT(agreeing, mixed_cases / 20);
}

INSTANTIATE_TEST_SUITE_P(Shards, WindowDifferential, ::testing::Range(0, 8));

}  // namespace
