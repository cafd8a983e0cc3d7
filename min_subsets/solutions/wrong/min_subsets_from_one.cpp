// Planted fault: min-subsets' doubling test with the positions counted from 1 in the
// step of an unchosen position (2 * (x + j - 1) with j from 1, not from 0).
// solver-stress min-subsets must catch it.
#include <cstdint>
#include <iostream>
#include <utility>
#include <vector>

int main()
{
    std::int32_t n = 0;
    std::cin >> n;
    std::vector<std::pair<std::int32_t, std::int32_t>> best{{-1, -1}};
    for (std::int64_t mask = 0; mask < (std::int64_t{1} << n); ++mask) {
        std::int64_t x = 0;
        std::int32_t count = 0;
        for (std::int32_t j = 1; j <= n; ++j) {
            if (mask >> (j - 1) & 1) {
                x -= 1;
                ++count;
            } else {
                x = 2 * (x + j - 1);   // the fault: j counts from 1 here
            }
        }
        if (x != 0) {
            continue;
        }
        if (best.back().first > count || best.back().first == -1) {
            best.assign(1, {count, static_cast<std::int32_t>(mask)});
        } else if (best.back().first == count) {
            best.emplace_back(count, static_cast<std::int32_t>(mask));
        }
    }
    for (const auto& [count, mask] : best) {
        std::cout << (count < 0 ? 0 : count) << '\n';
        for (std::int32_t j = 0; j < n && mask > 0; ++j) {
            if (mask >> j & 1) {
                std::cout << j + 1 << ' ';
            }
        }
        std::cout << '\n';
    }
}
