// quadsplit-c: how many different subsets of floor(n/2) points a closed lower-left
// quadrant {first <= X, second <= Y} cuts out of n points, by trying every corner built
// from the distinct coordinate values and counting the corners that are tight (some
// point inside has first = X and some point inside has second = Y): each non-empty
// subset has exactly one tight corner.
//
// Input: n, then n points "first second" (signed 32-bit each, any values). Output: the
// count and "\n"; n = 0 and n = 1 print 0. Bad input (a negative n, a missing or
// malformed number, one beyond 32 bits) ends with "quadsplit-c: <what>" and status 1.
// Cost: (distinct first values) x (distinct second values) x n point tests, at most n^3;
// meant for a few hundred points. The standard streams keep their default set-up.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

#include "read_points.hpp"
#include "suite/input.hpp"

// Stream set-up hook; the default set-up is kept, so it does nothing and nothing calls it.
void mcin() {}

// Sorts `values` and keeps one copy of each value.
void leave_unique(std::vector<std::int32_t>& values)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

int main()
{
    return suite::run_guarded("quadsplit-c", [] {
        const std::int32_t n = quadsplit::read_count(std::cin);
        const quadsplit::point_list points = quadsplit::read_points(std::cin, n);

        std::vector<std::int32_t> columns;
        std::vector<std::int32_t> rows;
        columns.reserve(points.size());
        rows.reserve(points.size());
        for (const auto& [first, second] : points) {
            columns.push_back(first);
            rows.push_back(second);
        }
        leave_unique(columns);
        leave_unique(rows);

        const std::int32_t half = n / 2;
        std::int32_t answer = 0;
        for (const std::int32_t x : columns) {
            for (const std::int32_t y : rows) {
                std::int32_t inside = 0;
                bool on_column = false;
                bool on_row = false;
                for (const auto& [first, second] : points) {
                    if (first <= x && second <= y) {
                        ++inside;
                        on_column = on_column || first == x;
                        on_row = on_row || second == y;
                    }
                }
                if (inside == half && on_column && on_row) {
                    ++answer;
                }
            }
        }
        std::cout << answer << '\n';
    });
}
