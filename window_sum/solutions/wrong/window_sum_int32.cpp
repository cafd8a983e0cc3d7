// Planted fault: window-sum's rule with every sum kept in 32 bits (wrapping, as an int
// accumulator would once it passes 2147483647). solver-stress window-sum must catch it.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

int main()
{
    std::int64_t n = 0, L = 0, W = 0;
    std::cin >> n >> L >> W;
    std::vector<std::int64_t> v(static_cast<std::size_t>(n));
    for (auto& x : v) {
        std::cin >> x;
    }
    std::sort(v.begin(), v.end());
    std::vector<std::uint32_t> prefix(v.size() + 1, 0);   // the fault: 32-bit sums
    for (std::size_t i = 0; i < v.size(); ++i) {
        prefix[i + 1] = prefix[i] + static_cast<std::uint32_t>(v[i]);
    }
    auto as_int = [](std::uint32_t s) { return static_cast<std::int64_t>(static_cast<std::int32_t>(s)); };
    std::int64_t best = as_int(prefix[v.size()]);
    for (std::size_t i = 0; i < v.size() && v[i] + W <= L; ++i) {
        if (i > 0 && v[i] == v[i - 1]) {
            continue;
        }
        const auto j = static_cast<std::size_t>(std::upper_bound(v.begin(), v.end(), v[i] + W) - v.begin());
        best = std::min(best, as_int(prefix[j] - prefix[i + 1]));
    }
    const auto k = static_cast<std::size_t>(std::upper_bound(v.begin(), v.end(), W) - v.begin());
    std::cout << std::min(best, as_int(prefix[k])) << '\n';
}
