// window-sum: the smallest sum of values that a window of W consecutive integers
// covers, every value counted as often as it occurs. The candidates are the total of
// all values, the bottom window (every value <= W) and, for each distinct value v with
// v + W <= L, the window after v: the values in (v, v + W] plus the further copies of v
// (the first copy of v is left out, the others count).
//
// Input: n L W (signed 32-bit, n >= 0), then n values (signed 32-bit).
// Output: one line, the smallest candidate sum, as a signed 64-bit decimal.
// Method: sort the values, prefix sums P (P[j] - P[i] = value[i] + ... + value[j-1]),
// one pass with two forward-only indices over the windows that start at a value.
// Window bounds v + W and all sums are 64-bit, so no input can overflow them.
// Cost: O(n log n) for the sort, linear after it; memory about 12 bytes per value.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

#include "suite/input.hpp"

// Stream set-up hook. The standard streams keep their default, synchronised and tied,
// state, so it does nothing and nothing calls it.
void mcin() {}

int main()
{
    return suite::run_guarded("window-sum", [] {
        std::istream& in = std::cin;
        const auto n = suite::read_int<std::int32_t>(in, "n");
        suite::require(n >= 0, "n is negative");
        const std::int64_t L = suite::read_int<std::int32_t>(in, "L");
        const std::int64_t W = suite::read_int<std::int32_t>(in, "W");

        // Storage grows with the input read, not with the n announced.
        std::vector<std::int32_t> value;
        value.reserve(static_cast<std::size_t>(std::min(n, std::int32_t{1} << 16)));
        for (std::int32_t i = 0; i < n; ++i) {
            value.push_back(suite::read_int<std::int32_t>(in, "a value"));
        }
        std::sort(value.begin(), value.end());

        const std::size_t count = value.size();
        std::vector<std::int64_t> P(count + 1, 0);
        for (std::size_t i = 0; i < count; ++i) {
            P[i + 1] = P[i] + value[i];
        }
        std::int64_t best = P[count];

        // Windows that start just after a value v and end at v + W, while v + W <= L.
        if (count >= 1 && value[0] + W <= L) {
            std::size_t i = 0, j = 0;
            for (;;) {
                const std::int64_t t = value[i] + W;
                while (j < count && value[j] <= t) {
                    ++j;
                }
                // Positions i + 1 .. j - 1: the copy of v at i is left out.
                const std::int64_t sum = P[j] - P[i + 1];
                if (sum < best) {
                    best = sum;
                }
                ++i;
                while (i < count && value[i] == value[i - 1]) {
                    ++i;
                }
                if (i == count || value[i] + W > L) {
                    break;
                }
            }
        }

        // The bottom window, ending at W: every value <= W.
        const auto k = static_cast<std::size_t>(std::upper_bound(value.begin(), value.end(), W) - value.begin());
        std::cout << std::min(P[k], best) << "\n";
    });
}
