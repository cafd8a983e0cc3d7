// Planted fault: minwindow's question (the smallest sum of the distinct values inside a
// window of W consecutive integers within [1, L]) with the window one too wide: it covers
// [c, c + W]. solver-stress minwindow --shape agree must catch it.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <set>

int main()
{
    std::int64_t n = 0, L = 0, W = 0;
    std::cin >> n >> L >> W;
    std::set<std::int64_t> values;
    for (std::int64_t i = 0; i < n; ++i) {
        std::int64_t x = 0;
        std::cin >> x;
        values.insert(x);
    }
    std::int64_t best = 0;
    for (std::int64_t x : values) {
        best += x;
    }
    // Starts worth trying: 1 and just after each value.
    std::set<std::int64_t> starts = {1};
    for (std::int64_t x : values) {
        starts.insert(x + 1);
    }
    for (std::int64_t c : starts) {
        if (c + W - 1 > L) {
            continue;
        }
        std::int64_t sum = 0;
        for (std::int64_t x : values) {
            sum += c <= x && x <= c + W ? x : 0;   // the fault: c + W - 1 is the last cell
        }
        best = std::min(best, sum);
    }
    std::cout << best << '\n';
}
