// One plane tree over 2^18 positions (the padded size of n = 200000), per bit plane:
// the cost of one range count and one range assignment over random ranges. Shows how a
// whole query's cost (one operation per plane) splits over the planes.
//   build/release/bin/rangexor_tree_bench
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "xor_stree.hpp"

namespace {

constexpr std::int32_t positions = 1 << 18;

using tree = rangexor::xor_stree<rangexor::update_form::tagged>;

tree make_plane(std::int32_t b)
{
    std::mt19937 gen(7);
    std::vector<std::int32_t> bits(positions);
    for (auto& x : bits) {
        x = static_cast<std::int32_t>(gen() & 1);
    }
    return tree(bits, b);
}

std::vector<std::pair<std::int32_t, std::int32_t>> ranges(std::size_t count)
{
    std::mt19937 gen(11);
    std::uniform_int_distribution<std::int32_t> pos(0, positions - 1);
    std::vector<std::pair<std::int32_t, std::int32_t>> out(count);
    for (auto& [l, r] : out) {
        l = pos(gen);
        r = pos(gen);
        if (l > r) {
            std::swap(l, r);
        }
    }
    return out;
}

void plane_sum(benchmark::State& state)
{
    tree t = make_plane(static_cast<std::int32_t>(state.range(0)));
    const auto rs = ranges(1 << 16);
    std::size_t k = 0;
    for (auto _ : state) {
        const auto [l, r] = rs[k++ & (rs.size() - 1)];
        benchmark::DoNotOptimize(t.q_sum(1, 0, positions - 1, l, r));
    }
}

void plane_assign_and_sum(benchmark::State& state)
{
    tree t = make_plane(static_cast<std::int32_t>(state.range(0)));
    const auto rs = ranges(1 << 16);
    std::size_t k = 0;
    for (auto _ : state) {
        const auto [l, r] = rs[k & (rs.size() - 1)];
        t.q_set(1, 0, positions - 1, l, r, static_cast<std::int32_t>(k & 1));
        const auto [l2, r2] = rs[(k + 7) & (rs.size() - 1)];
        benchmark::DoNotOptimize(t.q_sum(1, 0, positions - 1, l2, r2));
        ++k;
    }
}

BENCHMARK(plane_sum)->DenseRange(0, 16, 4);
BENCHMARK(plane_assign_and_sum)->DenseRange(0, 16, 4);

}  // namespace
