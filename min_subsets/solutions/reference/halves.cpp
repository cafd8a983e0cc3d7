// Accepted, O(2^(n/2) * n): min-subsets' answer by meeting in the middle, the plain way. The
// low half of the positions is walked for each of its masks and the masks are kept by the
// value the walk ends at; the high half turns a value x into A * x + B (A a power of two),
// so for each high mask the low masks that complete an accepted subset are those that end
// at -B / A. The smallest accepted subsets are printed in increasing order of their mask.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <unordered_map>
#include <vector>

int main()
{
    long long n = 0;
    if (!(std::cin >> n) || n < 0 || n > 26) {
        std::cerr << "min-subsets-halves: n must be between 0 and 26\n";
        return 1;
    }
    const int low = static_cast<int>(n) / 2, high = static_cast<int>(n) - low;
    std::unordered_map<long long, std::vector<std::uint32_t>> by_end;
    for (std::uint32_t mask = 0; mask < (1u << low); ++mask) {
        long long x = 0;
        for (int j = 0; j < low; ++j) {
            x = (mask >> j & 1) ? x - 1 : 2 * (x + j - 1);
        }
        by_end[x].push_back(mask);
    }
    int best = 64;
    std::vector<std::uint32_t> found;
    for (std::uint32_t upper = 0; upper < (1u << high); ++upper) {
        long long a = 1, b = 0;   // the high half: x -> a * x + b
        for (int j = low; j < n; ++j) {
            if (upper >> (j - low) & 1) {
                b -= 1;
            } else {
                a *= 2;
                b = 2 * (b + j - 1);
            }
        }
        if (-b % a != 0) {
            continue;
        }
        const auto it = by_end.find(-b / a);
        if (it == by_end.end()) {
            continue;
        }
        for (const std::uint32_t lower : it->second) {
            const std::uint32_t mask = lower | upper << low;
            const int size = __builtin_popcount(mask);   // std::popcount needs C++20
            if (size < best) {
                best = size;
                found.clear();
            }
            if (size == best) {
                found.push_back(mask);
            }
        }
    }
    std::string out;
    if (found.empty()) {
        out = "0\n\n";
    }
    std::sort(found.begin(), found.end());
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
