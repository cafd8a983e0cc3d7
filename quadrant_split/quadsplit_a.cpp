// quadsplit-a: how many different subsets of exactly n/2 points a closed lower-left
// quadrant {first <= A, second <= B} cuts out of n points, by a sorted sweep with an
// ordered rank set of second values and a set of accepted thresholds.
//
// Input: n, then n points "first second" (signed 32-bit each). Output: the count and
// "\n". An odd n prints 0 at once, without reading the points; n = 0 prints 0.
// Coordinates may be any signed 32-bit values. Bad input (a negative n, a missing or
// malformed number, one beyond 32 bits) ends with "quadsplit-a: <what>" and status 1.
// Cost: O(n log n) time, about 60 bytes per point.
#include <cstdint>
#include <iostream>
#include <set>

#include "rank_set.hpp"
#include "read_points.hpp"
#include "suite/input.hpp"

// One instance per run: no count of instances is read.
bool multitest = false;

void solve()
{
    std::istream& in = std::cin;
    const std::int32_t n = quadsplit::read_count(in);
    if (n % 2 == 1) {
        std::cout << "0\n";
        return;
    }
    const std::int32_t half = n / 2;
    quadsplit::point_list points = quadsplit::read_points(in, n);
    quadsplit::sort_points(points);

    // (second, position): the position keeps equal second values apart, so the set
    // behaves as a multiset of the second values inserted so far.
    quadsplit::rank_set rank_set;
    quadsplit::reserve(rank_set, n);
    std::set<std::int32_t> thresholds;
    for (std::int32_t i = 0; i < n; ++i) {
        quadsplit::touch_ahead(rank_set, i, n, [&](std::int32_t j) { return quadsplit::rank_key{points[j].second, j}; });
        quadsplit::insert(rank_set, {points[i].second, i});
        // Query once per run of equal first values, after its last point: then the set
        // holds exactly the points with first <= this first value.
        if (i + 1 < n && points[i + 1].first <= points[i].first) {
            continue;
        }
        // x: the half-th smallest second value so far; none while fewer than half points.
        // y: the next one, none while only half points are in. The two select walks go
        // down together while their paths agree.
        const auto [x, y] = quadsplit::select_adjacent(rank_set, half - 1);
        if (!x) {
            continue;
        }
        // When the next second value equals x, no quadrant cuts exactly half points here.
        if (y && y->first == x->first) {
            continue;
        }
        // The cut {first <= A, second <= x} has half points and its largest second is x,
        // so distinct x values are distinct subsets. x never grows as points are added,
        // so it belongs at the front: the hint makes the insertion constant time.
        thresholds.insert(thresholds.begin(), x->first);
    }
    std::cout << thresholds.size() << '\n';
}

int main()
{
    suite::decouple_streams();
    return suite::run_guarded("quadsplit-a", [] {
        std::int32_t instances = 1;
        if (multitest) {
            instances = suite::read_int<std::int32_t>(std::cin, "the number of instances");
        }
        while (instances-- > 0) {
            solve();
        }
    });
}
