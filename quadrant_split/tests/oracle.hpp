// The quadrant half-split count by its definition: every closed lower-left quadrant
// {first <= A, second <= B} is tried, the subsets of the wanted size it cuts out are
// collected as sets of point positions, and the distinct ones are counted. The
// reference the programs are compared with.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "instances.hpp"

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
