// tube-sort on seeded random puzzles of every shape of the shared generator: each answer
// is replayed by the checker, and its move count must lie within what the colour graph
// allows (see tube_puzzles::bounds): per unfinished cycle of L tubes with k colours on
// top twice, exactly L + 1 when k = 0, else L + 2k - 1 or L + 2k + 1.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tube_sort/problem/instances.hpp"
#include "puzzles.hpp"
#include "replay.hpp"
#include "support.hpp"

namespace {

using tube_instances::shape;

void expect_solved(std::uint64_t seed, const std::vector<tube_instances::tube>& tubes)
{
    const std::string input = tube_instances::render(tubes);
    tube_replay::solved s;
    ASSERT_TRUE(tube_replay::solves(input, s)) << support::instance_report(seed, input);
    const auto b = tube_puzzles::bounds(tubes);
    const std::int64_t k = s.verdict.moves;
    ASSERT_TRUE(b.low <= k && k <= b.high && (k & 1) == b.parity)
        << k << " moves, allowed " << b.low << " .. " << b.high << " of parity " << b.parity << "\n"
        << support::instance_report(seed, input);
}

std::uint64_t seed_of(int shard, int k) { return 7919ULL * static_cast<std::uint64_t>(shard) + static_cast<std::uint64_t>(k); }

class TubeSortRandom : public ::testing::TestWithParam<int> {};

// Balls dealt at random: any mix of loops, chains and cycles, n from 0 to 12.
TEST_P(TubeSortRandom, SmallDealtPuzzles)
{
    for (int k = 0; k < 150; ++k) {
        const std::uint64_t seed = seed_of(GetParam(), k);
        support::rng g(seed);
        expect_solved(seed, tube_instances::make(g, g.uniform(0, 12), shape::dealt));
    }
}

// Every other shape: cycles of one kind, or of mixed kinds, short and long.
TEST_P(TubeSortRandom, ShapedPuzzles)
{
    const int other_shapes = static_cast<int>(tube_instances::shapes().size()) - 1;
    for (int k = 0; k < 60 + 2 * other_shapes; ++k) {
        const std::uint64_t seed = seed_of(GetParam(), 1000 + k);
        support::rng g(seed);
        const auto s = static_cast<shape>(1 + k % other_shapes);
        const std::int64_t n = g.chance(1, 4) ? g.uniform(100, 3000) : g.uniform(1, 40);
        expect_solved(seed, tube_instances::make(g, n, s));
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, TubeSortRandom, ::testing::Range(0, 4));

// Large puzzles: one directed cycle, one long chain, many short mixed cycles, dealt balls.
TEST(TubeSortLarge, EveryShapeAtTwoHundredThousand)
{
    constexpr int n = 200000;
    support::rng g(20240605);
    expect_solved(1, tube_instances::make(g, n, shape::one_cycle));
    expect_solved(2, tube_instances::make(g, n, shape::long_chain));
    expect_solved(3, tube_instances::make(g, n, shape::short_cycles));
    expect_solved(4, tube_instances::make(g, n, shape::dealt));
}

}  // namespace
