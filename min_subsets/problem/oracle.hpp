// The subset test by its definition: every mask walked on its own through all n
// positions, the best list kept as masks come, and the output written from it. Slow
// (2^n * n steps) but plain; the program must print exactly what this prints.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace min_subsets_oracle {

// Whether the running value of `mask` over n positions ends at 0.
inline bool accepted(std::int32_t mask, std::int32_t n)
{
    std::int32_t x = 0;
    for (std::int32_t j = 0; j < n; ++j) {
        if ((mask >> j & 1) != 0) {
            x -= 1;
        } else {
            x = 2 * (x + j - 1);
        }
    }
    return x == 0;
}

// Every accepted mask, in increasing order.
inline std::vector<std::int32_t> accepted_masks(std::int32_t n)
{
    std::vector<std::int32_t> masks;
    for (std::int32_t mask = 0; mask < (std::int32_t{1} << n); ++mask) {
        if (accepted(mask, n)) {
            masks.push_back(mask);
        }
    }
    return masks;
}

// The program's whole output for n, given the accepted masks of n in increasing order.
inline std::string output(std::int32_t n, const std::vector<std::int32_t>& accepted)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> best{{-1, -1}};
    for (std::int32_t mask : accepted) {
        std::int32_t count = 0;
        for (std::int32_t j = 0; j < n; ++j) {
            count += mask >> j & 1;
        }
        const std::int32_t b = best.back().first;
        if (b > count || b == -1) {
            best = {{count, mask}};
        } else if (b == count) {
            best.emplace_back(count, mask);
        }
    }
    std::string out;
    for (const auto& [count, mask] : best) {
        std::string positions;
        std::int32_t ones = 0;
        for (std::int32_t j = 0; j < n; ++j) {
            if (mask > 0 && (mask >> j & 1) != 0) {   // the placeholder -1 has no positions
                positions += std::to_string(j + 1) + " ";
                ++ones;
            }
        }
        out += std::to_string(ones) + "\n" + positions + "\n";
    }
    return out;
}

inline std::string output(std::int32_t n) { return output(n, accepted_masks(n)); }

}  // namespace min_subsets_oracle
