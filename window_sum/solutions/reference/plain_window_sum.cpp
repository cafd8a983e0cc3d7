// plain-window-sum: window-sum's answer the plain way, the reference of its timings: the
// values sorted with std::sort, their prefix sums, and for the bottom window and the
// window after each distinct value one binary search for where the window ends. Same
// input, same output, same (default, synchronised) streams, read with the standard stream
// operators; a benchmark helper, and an accepted solution that solver-judge's time limit
// is set with. On distinct values >= 1 with 1 <= W <= L it also prints what minwindow
// prints.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

int main()
{
    long long n = 0, limit = 0, width = 0;
    if (!(std::cin >> n >> limit >> width) || n < 0) {
        std::cerr << "plain-window-sum: bad header\n";
        return 1;
    }
    std::vector<long long> v(static_cast<std::size_t>(n));
    for (auto& x : v) {
        if (!(std::cin >> x)) {
            std::cerr << "plain-window-sum: the input ends early\n";
            return 1;
        }
    }
    std::sort(v.begin(), v.end());
    std::vector<long long> prefix(v.size() + 1, 0);   // prefix[j]: the sum of the j smallest
    for (std::size_t i = 0; i < v.size(); ++i) {
        prefix[i + 1] = prefix[i] + v[i];
    }
    // Values up to `bound`: how many there are.
    auto upto = [&](long long bound) { return std::upper_bound(v.begin(), v.end(), bound) - v.begin(); };
    long long best = std::min(prefix[v.size()], prefix[upto(width)]);   // the total, the bottom window
    for (std::size_t i = 0; i < v.size(); ++i) {
        if (i > 0 && v[i] == v[i - 1]) {
            continue;   // the window after a value is scored at its first copy
        }
        if (v[i] + width <= limit) {
            // (v, v + W] and the further copies of v.
            best = std::min(best, prefix[upto(v[i] + width)] - prefix[i + 1]);
        }
    }
    std::cout << best << '\n';
    return 0;
}
