// Slow but correct, O(n * d), d the number of distinct values: window-sum's answer with
// every window's sum taken by a pass over all the values. Its rule: the smallest of the
// total, the bottom window (the values <= W) and, for each distinct value v with
// v + W <= L, the values in (v, v + W] with the further copies of v. solver-judge must
// give it TLE on the full-size tests and AC on the small ones.
#include <algorithm>
#include <iostream>
#include <vector>

int main()
{
    long long n = 0, limit = 0, width = 0;
    if (!(std::cin >> n >> limit >> width) || n < 0 || n > 100000000) {
        std::cerr << "window-sum-rescan: bad header\n";
        return 1;
    }
    std::vector<long long> v(static_cast<std::size_t>(n));
    for (auto& x : v) {
        if (!(std::cin >> x)) {
            std::cerr << "window-sum-rescan: the input ends early\n";
            return 1;
        }
    }
    long long total = 0, bottom = 0;
    for (const long long x : v) {
        total += x;
        bottom += x <= width ? x : 0;
    }
    long long best = std::min(total, bottom);
    std::vector<long long> distinct = v;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    for (const long long start : distinct) {
        if (start + width > limit) {
            continue;
        }
        long long sum = -start;   // the first copy of the value is not in its window
        for (const long long x : v) {
            sum += (x > start && x <= start + width) || x == start ? x : 0;
        }
        best = std::min(best, sum);
    }
    std::cout << best << '\n';
    return 0;
}
