// solver-judge --scaling's arithmetic: the series of sizes and the log-log fit, on made-up
// times where the right slope is known (a power law with start-up added, points at the
// noise floor, runs stopped at the limit).
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "judge_scaling.hpp"

namespace {

using judge_scaling::point;

point at(std::int64_t n, double seconds, bool over = false)
{
    point p;
    p.size = {n, n};
    p.seconds = seconds;
    p.over_limit = over;
    p.verdict = over ? "TLE" : "AC";
    return p;
}

TEST(JudgeScaling, SizesAreGeometricRoundAndEndAtTheFullSize)
{
    const auto s = judge_scaling::sizes({200000, 200000}, true, 8, 1.0 / 256);
    ASSERT_EQ(s.size(), 8u);
    const std::vector<std::int64_t> first = {780, 1700, 3800, 8400, 19000, 41000, 91000, 200000};
    for (std::size_t i = 0; i < s.size(); ++i) {
        EXPECT_EQ(s[i].first, first[i]) << i;
        EXPECT_EQ(s[i].second, first[i]) << i;
    }
    // A one-size problem keeps its second size; a small full size gives each size once,
    // never 0, and ends at the full size exactly.
    const auto small = judge_scaling::sizes({26, 0}, false, 8, 1.0 / 256);
    EXPECT_EQ(small.front().first, 1);
    EXPECT_EQ(small.back().first, 26);
    for (std::size_t i = 1; i < small.size(); ++i) {
        EXPECT_LT(small[i - 1].first, small[i].first);
        EXPECT_EQ(small[i].second, 0);
    }
    EXPECT_EQ(judge_scaling::sizes({1008, 1000}, true, 8, 1.0 / 256).back().second, 1000);
}

TEST(JudgeScaling, FitFindsTheExponentOfTheWorkAboveStartUp)
{
    // time = start-up + c n^k: the fit sees k once start-up is taken off, whatever k.
    for (const double k : {1.0, 1.5, 2.0, 3.0}) {
        std::vector<point> points;
        for (std::int64_t n = 1000; n <= 16000; n *= 2) {
            points.push_back(at(n, 0.02 + 0.03 * std::pow(static_cast<double>(n) / 1000, k)));
        }
        const auto f = judge_scaling::fit_series(points, 0.02);
        ASSERT_TRUE(f) << k;
        EXPECT_NEAR(f->slope, k, 1e-6) << k;
        EXPECT_NEAR(f->error, 0, 1e-6);
        EXPECT_NEAR(f->lowest, k, 1e-6);
        EXPECT_NEAR(f->highest, k, 1e-6);
    }
}

TEST(JudgeScaling, FitLeavesOutRunsNearStartUpAndRunsStoppedAtTheLimit)
{
    const double start_up = 0.002;
    std::vector<point> points = {at(100, 0.0021), at(200, 0.0035),   // within the noise floor
                                 at(400, 0.010), at(800, 0.040), at(1600, 0.160),
                                 at(3200, 1.0, true)};                 // a lower bound only
    const auto f = judge_scaling::fit_series(points, start_up);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->points, 3u);
    EXPECT_FALSE(points[0].fitted);
    EXPECT_FALSE(points[1].fitted);
    EXPECT_TRUE(points[2].fitted && points[3].fitted && points[4].fitted);
    EXPECT_FALSE(points[5].fitted);
    EXPECT_NEAR(f->slope, 2.15, 0.01);   // log-log through (400, 8 ms), (800, 38 ms), (1600, 158 ms)
    EXPECT_GT(f->highest, f->lowest);
    EXPECT_GT(f->error, 0);

    // Fewer than three runs clear of start-up: no slope, and none marked as fitted.
    std::vector<point> short_runs = {at(100, 0.002), at(1000, 0.003), at(10000, 0.03), at(100000, 0.3)};
    EXPECT_FALSE(judge_scaling::fit_series(short_runs, 0.002));
    for (const point& p : short_runs) {
        EXPECT_FALSE(p.fitted);
    }
}

}  // namespace
