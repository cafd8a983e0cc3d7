// Slow but correct, O(n^2 log n): quadsplit-a's count with the points below each distinct
// first value A sorted anew by their second values. With k = n / 2, the points of first
// value <= A hold one counted subset when their k smallest second values end strictly
// below the next one (or there are exactly k) and a point of first value A is among those
// k (then A is the subset's largest first value, and it is counted once). An odd n prints
// 0. solver-judge must give it TLE on the full-size tests and AC on the small ones.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <utility>
#include <vector>

int main()
{
    long long n = 0;
    if (!(std::cin >> n) || n < 0 || n > 100000000) {
        std::cerr << "quadsplit-resort: bad n\n";
        return 1;
    }
    if (n % 2 != 0 || n == 0) {
        std::cout << 0 << '\n';
        return 0;
    }
    std::vector<std::pair<long long, long long>> points(static_cast<std::size_t>(n));
    for (auto& [x, y] : points) {
        if (!(std::cin >> x >> y)) {
            std::cerr << "quadsplit-resort: the input ends early\n";
            return 1;
        }
    }
    std::sort(points.begin(), points.end());
    const std::size_t k = static_cast<std::size_t>(n / 2);
    long long count = 0;
    for (std::size_t end = 0; end < points.size();) {
        std::size_t next = end;
        while (next < points.size() && points[next].first == points[end].first) {
            ++next;
        }
        // The points up to this first value: [0, next); those of this value: [end, next).
        if (next >= k) {
            std::vector<long long> seconds;
            for (std::size_t i = 0; i < next; ++i) {
                seconds.push_back(points[i].second);
            }
            std::sort(seconds.begin(), seconds.end());
            const long long bound = seconds[k - 1];
            bool own = false;
            for (std::size_t i = end; i < next; ++i) {
                own = own || points[i].second <= bound;
            }
            count += (next == k || bound < seconds[k]) && own ? 1 : 0;
        }
        end = next;
    }
    std::cout << count << '\n';
    return 0;
}
