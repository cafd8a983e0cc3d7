// plain-min-subsets: min-subsets' output by the fastest plain method, the yardstick the
// meet-in-the-middle program is timed against. Same input, same output, same stream
// set-up; a benchmark helper, not a deliverable.
//
// With y = x + 2j before position j (min_subsets.hpp), a chosen position makes y + 1 and
// an unchosen one 2y, and a mask is accepted when y ends at 2n. y never falls, so only
// y in 0 .. 2n matters: fewest[j][y], the fewest positions from j on that take y to 2n,
// is a table of (n + 1) x (2n + 1) entries filled from the end. The accepted masks of the
// smallest count are then exactly the walks from (0, 0) that keep to the table's optimum
// at every step; they are listed and sorted. Cost: O(n^2) for the table, plus n steps per
// printed mask.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

#include "suite/input.hpp"

namespace {

constexpr std::int32_t none = 1 << 20;   // no walk from there reaches 2n

// Every mask of the smallest accepted count, in increasing order (none when none passes).
std::vector<std::int32_t> smallest_masks(std::int32_t n)
{
    const std::int32_t target = 2 * n;
    const auto width = static_cast<std::size_t>(target) + 1;
    std::vector<std::int32_t> fewest((static_cast<std::size_t>(n) + 1) * width, none);
    const auto at = [&](std::int32_t j, std::int32_t y) -> std::int32_t& {
        return fewest[static_cast<std::size_t>(j) * width + static_cast<std::size_t>(y)];
    };
    at(n, target) = 0;
    for (std::int32_t j = n - 1; j >= 0; --j) {
        for (std::int32_t y = 0; y <= target; ++y) {
            std::int32_t best = none;
            if (y + 1 <= target && at(j + 1, y + 1) != none) {
                best = at(j + 1, y + 1) + 1;
            }
            if (2 * y <= target) {
                best = std::min(best, at(j + 1, 2 * y));
            }
            at(j, y) = best;
        }
    }
    std::vector<std::int32_t> masks;
    if (at(0, 0) == none) {
        return masks;
    }
    // The optimal walks, depth first: (position, y, mask so far).
    struct step {
        std::int32_t j, y, mask;
    };
    std::vector<step> stack = {{0, 0, 0}};
    while (!stack.empty()) {
        const step s = stack.back();
        stack.pop_back();
        if (s.j == n) {
            masks.push_back(s.mask);
            continue;
        }
        const std::int32_t here = at(s.j, s.y);
        if (s.y + 1 <= target && at(s.j + 1, s.y + 1) != none && at(s.j + 1, s.y + 1) + 1 == here) {
            stack.push_back({s.j + 1, s.y + 1, s.mask | (std::int32_t{1} << s.j)});
        }
        if (2 * s.y <= target && at(s.j + 1, 2 * s.y) == here) {
            stack.push_back({s.j + 1, 2 * s.y, s.mask});
        }
    }
    std::sort(masks.begin(), masks.end());
    return masks;
}

}  // namespace

int main()
{
    suite::decouple_streams();
    return suite::run_guarded("plain-min-subsets", [] {
        const auto n = suite::read_int<std::int32_t>(std::cin, "n");
        suite::require(0 <= n && n <= 26, "n must be between 0 and 26, got " + std::to_string(n));
        const std::vector<std::int32_t> masks = smallest_masks(n);
        std::string out;
        if (masks.empty()) {
            out = "0\n\n";   // no mask passes: the placeholder's line, and no positions
        }
        for (const std::int32_t mask : masks) {
            std::string positions;
            std::int32_t count = 0;
            for (std::int32_t j = 0; j < n; ++j) {
                if ((mask >> j) & 1) {
                    ++count;
                    positions += std::to_string(j + 1) + " ";
                }
            }
            out += std::to_string(count) + "\n" + positions + "\n";
        }
        std::cout << out;
    });
}
