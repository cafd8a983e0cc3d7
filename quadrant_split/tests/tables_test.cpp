// The programs' tables: the radix sort of the points against std::sort on point sets
// whose differing bits fall in every part of the packed word, and the allocator that
// maps large tables on their own.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "big_pages.hpp"
#include "read_points.hpp"
#include "support.hpp"

namespace quadsplit {
namespace {

constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();

// The sort skips the bits every point shares and takes 11-bit digits from the lowest
// differing bit up: the shapes put the differing bits at the low end, across digit and
// half-word boundaries, in the sign bits only, or nowhere.
TEST(SortPoints, MatchesStdSortWhereverThePointsDiffer)
{
    struct shape {
        const char* name;
        std::function<point(support::rng&)> make;
    };
    auto any = [](support::rng& g, std::int64_t a, std::int64_t b) { return static_cast<std::int32_t>(g.uniform(a, b)); };
    const std::vector<shape> shapes = {
        {"full range", [&](support::rng& g) { return point{any(g, lo, hi), any(g, lo, hi)}; }},
        {"bench range [0, 1e9]", [&](support::rng& g) { return point{any(g, 0, 1000000000), any(g, 0, 1000000000)}; }},
        {"small values", [&](support::rng& g) { return point{any(g, 0, 13), any(g, 0, 13)}; }},
        {"signs only", [&](support::rng& g) { return point{g.chance(1, 2) ? lo : 0, g.chance(1, 2) ? -1 : 0}; }},
        {"first value only", [&](support::rng& g) { return point{any(g, -3000, 3000), 7}; }},
        {"second value only", [&](support::rng& g) { return point{-7, any(g, -3000, 3000)}; }},
        {"bits 10 to 12 of each", [&](support::rng& g) {
             return point{static_cast<std::int32_t>(g.uniform(0, 7) << 10), static_cast<std::int32_t>(g.uniform(0, 7) << 10)};
         }},
        {"all equal", [&](support::rng&) { return point{5, -5}; }},
    };
    for (const shape& s : shapes) {
        for (const std::int64_t n : {0, 1, 2, 3, 1000, 40000}) {
            support::rng g(static_cast<std::uint64_t>(n) + 17);
            point_list points;
            for (std::int64_t i = 0; i < n; ++i) {
                points.push_back(s.make(g));
            }
            std::vector<point> expected(points.begin(), points.end());
            std::sort(expected.begin(), expected.end());
            sort_points(points);
            ASSERT_TRUE(std::equal(points.begin(), points.end(), expected.begin(), expected.end()))
                << s.name << ", n " << n;
        }
    }
}

// Below 1 MiB a table comes from operator new; from there on it is a mapping of whole
// 2 MiB blocks (outside AddressSanitizer, which keeps every table on its heap). A table
// that grows across that line keeps its contents.
TEST(BigPageAllocator, LargeTablesStartOnABlockBoundaryAndKeepTheirContents)
{
    using allocator = big_page_allocator<std::uint64_t>;
    std::vector<std::uint64_t, allocator> table;
    for (std::uint64_t i = 0; i < 600000; ++i) {   // 4.8 MB, moved a few times on the way
        table.push_back(i * 2654435761u);
    }
    for (std::uint64_t i = 0; i < table.size(); ++i) {
        ASSERT_EQ(table[i], i * 2654435761u) << "entry " << i;
    }
#if !defined(QUADSPLIT_UNDER_ASAN)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.data()) % allocator::block, 0u);
#endif
    // A table that fills its last block to the end: every byte of it can be written.
    std::vector<std::uint64_t, allocator> exact(allocator::block / sizeof(std::uint64_t), 1);
    exact.back() = 2;
    EXPECT_EQ(exact.front() + exact.back(), 3u);
}

}  // namespace
}  // namespace quadsplit
