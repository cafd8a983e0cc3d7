// tube-sort on seeded random puzzles of every shape: each answer is replayed by the
// checker, and its move count must lie within what the colour graph allows (see
// tube_puzzles::bounds): per unfinished cycle of L tubes with k colours on top twice,
// exactly L + 1 when k = 0, else L + 2k - 1 or L + 2k + 1.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "puzzles.hpp"
#include "replay.hpp"
#include "support.hpp"

namespace {

using tube_puzzles::shape;

void expect_solved(std::uint64_t seed, const std::vector<tube_puzzles::tube>& tubes)
{
    const std::string input = tube_puzzles::render(tubes);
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
        const int n = static_cast<int>(g.uniform(0, 12));
        expect_solved(seed, tube_puzzles::dealt_puzzle(n, g));
    }
}

// Puzzles built from cycles of one shape, or of mixed shapes, short and long.
TEST_P(TubeSortRandom, ShapedPuzzles)
{
    const std::vector<shape> shapes = {shape::loop, shape::directed, shape::one_chain, shape::alternating, shape::random};
    for (int k = 0; k < 60; ++k) {
        const std::uint64_t seed = seed_of(GetParam(), 1000 + k);
        support::rng g(seed);
        const int n = static_cast<int>(g.chance(1, 4) ? g.uniform(100, 3000) : g.uniform(1, 40));
        const int max_length = static_cast<int>(g.chance(1, 3) ? n : g.uniform(1, 6));   // one long cycle, or many short
        const bool mixed = g.chance(1, 3);
        expect_solved(seed, tube_puzzles::cycles_puzzle(n, max_length, g.pick(shapes), mixed, g));
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, TubeSortRandom, ::testing::Range(0, 4));

// Large puzzles: one directed cycle, one long chain, many short mixed cycles, dealt balls.
TEST(TubeSortLarge, EveryShapeAtTwoHundredThousand)
{
    constexpr int n = 200000;
    support::rng g(20240605);
    expect_solved(1, tube_puzzles::cycles_puzzle(n, n, shape::directed, false, g));
    std::vector<tube_puzzles::tube> chain;
    tube_puzzles::add_cycle(chain, 1, n, shape::one_chain, g);
    tube_puzzles::scramble(chain, g);
    expect_solved(2, chain);
    expect_solved(3, tube_puzzles::cycles_puzzle(n, 8, shape::random, true, g));
    expect_solved(4, tube_puzzles::dealt_puzzle(n, g));
}

}  // namespace
