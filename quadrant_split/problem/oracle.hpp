// The quadrant half-split count by its definition: every closed lower-left quadrant
// {first <= A, second <= B} is tried, the subsets of the wanted size it cuts out are
// collected as sets of point positions, and the distinct ones are counted. The
// reference the programs are compared with.
#pragma once

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "quadrant_split/problem/instances.hpp"

namespace quadsplit_oracle {

using quadsplit_instances::point;

// Distinct non-empty quadrant-cut subsets with exactly `size` points. A and B range over
// the coordinate values present: any other corner cuts the same subset as the largest
// present values below it, or nothing.
inline std::int64_t count_cuts(const std::vector<point>& points, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::set<std::vector<std::size_t>> subsets;
    for (const point& a : points) {
        for (const point& b : points) {
            std::vector<std::size_t> inside;
            for (std::size_t k = 0; k < points.size(); ++k) {
                if (points[k].first <= a.first && points[k].second <= b.second) {
                    inside.push_back(k);
                }
            }
            if (inside.size() == size) {
                subsets.insert(inside);
            }
        }
    }
    return static_cast<std::int64_t>(subsets.size());
}

// The same count for instances far beyond the brute force, in O(n log n) by another
// route, checked against count_cuts on small instances. The points are taken in order
// of first value, one run of equal first values at a time, into a Fenwick tree of counts
// over the distinct second values; after each run the points taken are those with
// first <= A. Their size-th smallest second value x (found by binary lifting) cuts a
// subset of exactly `size` points with some first <= A when the next smallest is larger
// or absent, and that subset's largest second value is x; a subset is cut at every A
// from its largest first value until a point with second <= x arrives, and no two
// subsets share x. So the count is the number of distinct such x.
inline std::int64_t count_cuts_fast(std::vector<point> points, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    std::sort(points.begin(), points.end());
    std::vector<std::int32_t> seconds;
    for (const point& q : points) {
        seconds.push_back(q.second);
    }
    std::sort(seconds.begin(), seconds.end());
    seconds.erase(std::unique(seconds.begin(), seconds.end()), seconds.end());
    const std::size_t m = seconds.size();
    std::vector<std::size_t> tree(m + 1, 0);   // 1-based Fenwick tree of counts
    std::size_t top_bit = 1;
    while (top_bit * 2 <= m) {
        top_bit *= 2;
    }
    // The second value of rank k (1-based) among the points taken so far.
    auto kth = [&](std::size_t k) {
        std::size_t at = 0;
        for (std::size_t step = top_bit; step > 0; step /= 2) {
            if (at + step <= m && tree[at + step] < k) {
                at += step;
                k -= tree[at];
            }
        }
        return seconds[at];   // position at + 1, 1-based
    };
    std::set<std::int32_t> cuts;
    std::size_t taken = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const auto slot = static_cast<std::size_t>(
            std::lower_bound(seconds.begin(), seconds.end(), points[i].second) - seconds.begin());
        for (std::size_t v = slot + 1; v <= m; v += v & (0 - v)) {
            ++tree[v];
        }
        ++taken;
        if (i + 1 < points.size() && points[i + 1].first == points[i].first) {
            continue;
        }
        if (taken >= size) {
            const std::int32_t x = kth(size);
            if (taken == size || kth(size + 1) > x) {
                cuts.insert(x);
            }
        }
    }
    return static_cast<std::int64_t>(cuts.size());
}

// What each program must print on its own domain.
inline std::string expected_a(const std::vector<point>& p)   // odd n: 0 without reading
{
    return std::to_string(p.size() % 2 == 1 ? 0 : count_cuts(p, p.size() / 2)) + "\n";
}

inline std::string expected_floor_half(const std::vector<point>& p)   // quadsplit-b (in bounds), quadsplit-c
{
    return std::to_string(count_cuts(p, p.size() / 2)) + "\n";
}

}  // namespace quadsplit_oracle
