// quadsplit-b: how many different subsets of floor(n/2) points a closed lower-left
// quadrant {first <= A, second <= B} cuts out of n points, by one sweep over the points
// sorted by first value with an ordered rank set and a corner test that counts each
// subset once, at the run of equal first values holding its largest first value.
//
// Input: n, then n points "first second" (signed 32-bit each). Output: the count and
// "\n"; n = 0 and n = 1 print 0. The count is the quadrant count while every first value
// is >= 0 and every second value is <= 1000000000: the largest first value starts at -1,
// so a negative first value never raises it, and the rank set holds the sentinel key
// (1000000001, -1), which a second value above 1000000000 ranks after. Bad input (a
// negative n, a missing or malformed number, one beyond 32 bits) ends with
// "quadsplit-b: <what>" and status 1. Cost: O(n log n) time, about 60 bytes per point.
// The standard streams keep their default, synchronised and tied, set-up.
#include <cstdint>
#include <iostream>
#include <vector>

#include "rank_set.hpp"
#include "read_points.hpp"
#include "suite/input.hpp"

// Stream set-up hook; the default set-up is kept, so it does nothing and nothing calls it.
void mcin() {}

int main()
{
    return suite::run_guarded("quadsplit-b", [] {
        std::istream& in = std::cin;
        const std::int32_t n = quadsplit::read_count(in);
        quadsplit::point_list points = quadsplit::read_points(in, n);
        quadsplit::sort_points(points);

        // Keys (second, position) and a sentinel above every second value up to
        // 1000000000, so that the rank-half query has an answer once half points are in.
        quadsplit::rank_set rank_set;
        quadsplit::reserve(rank_set, static_cast<std::int64_t>(n) + 1);
        quadsplit::insert(rank_set, {1000000001, -1});

        const std::int32_t half = n / 2;
        const std::int32_t lower_rank = half - 1;
        std::int32_t top_first = -1;    // largest first value so far
        std::int32_t top_second = -1;   // smallest second value among the points with top_first
        std::int32_t answer = 0;

        auto take = [&](std::int32_t i) {
            quadsplit::touch_ahead(rank_set, i, n, [&](std::int32_t j) { return quadsplit::rank_key{points[j].second, j}; });
            if (points[i].first > top_first) {
                top_first = points[i].first;
                top_second = points[i].second;
            }
            quadsplit::insert(rank_set, {points[i].second, i});
        };

        // Warm-up: no quadrant can hold half points before lower_rank + 1 are in.
        std::int32_t i = 0;
        if (lower_rank >= 1) {
            for (; i < lower_rank; ++i) {
                take(i);
            }
        }
        while (i < n) {
            // One group: the rest of a run of equal first values (a run that began in the
            // warm-up is finished here).
            do {
                take(i);
                ++i;
            } while (i < n && points[i].first == points[i - 1].first);

            // x is missing only for n = 1 (rank -1): no non-empty subset has 0 points.
            // The two select walks go down together while their paths agree.
            const auto [x, y] = quadsplit::select_adjacent(rank_set, lower_rank);
            // x < y: exactly half points have second <= x. top_second <= x: the subset holds
            // a point of this group, so this is the group of its largest first value.
            if (x && y && x->first < y->first && top_second <= x->first) {
                ++answer;
            }
        }
        std::cout << answer << '\n';
    });
}
