// Slow but correct, O(2^n * n): min-subsets' answer by walking each of the 2^n masks
// through all n positions (about 7 s at n = 26). solver-judge must give it TLE on the
// largest n and AC on the small ones.
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

int main()
{
    long long n = 0;
    if (!(std::cin >> n) || n < 0 || n > 26) {
        std::cerr << "min-subsets-masks: n must be between 0 and 26\n";
        return 1;
    }
    int best = 64;
    std::vector<std::uint32_t> found;
    for (std::uint32_t mask = 0; mask < (1u << n); ++mask) {
        long long x = 0;
        for (int j = 0; j < n; ++j) {
            x = (mask >> j & 1) ? x - 1 : 2 * (x + j - 1);
        }
        if (x != 0) {
            continue;
        }
        const int size = __builtin_popcount(mask);   // std::popcount needs C++20
        if (size < best) {
            best = size;
            found.clear();
        }
        if (size == best) {
            found.push_back(mask);
        }
    }
    std::string out = found.empty() ? "0\n\n" : "";
    for (const std::uint32_t mask : found) {
        out += std::to_string(best) + "\n";
        for (int j = 0; j < n; ++j) {
            if (mask >> j & 1) {
                out += std::to_string(j + 1) + " ";
            }
        }
        out += "\n";
    }
    std::cout << out;
    return 0;
}
