// A minwindow written from its statement alone, as a contestant would: distinct values
// from 1 up, 1 <= W, L, and nothing of the program's own edges (values <= 0, W <= 0,
// L <= 0). The smallest sum of the distinct values inside a window [c, c + W - 1] within
// [1, L], tried at the starts where a lowest window begins (1 and each value + 1); when
// W > L, the sum of all distinct values. It is no reference: its answers beyond the
// statement are whatever the code gives, so it passes the statement-domain test set and
// fails the program domain's.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

int main()
{
    std::int64_t n = 0, L = 0, W = 0;
    std::cin >> n >> L >> W;
    std::vector<std::int64_t> a(static_cast<std::size_t>(n));
    for (auto& v : a) {
        std::cin >> v;
    }
    std::sort(a.begin(), a.end());
    a.erase(std::unique(a.begin(), a.end()), a.end());
    std::vector<std::int64_t> prefix(a.size() + 1, 0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        prefix[i + 1] = prefix[i] + a[i];
    }
    // The sum of the values in [lo, hi].
    const auto sum = [&](std::int64_t lo, std::int64_t hi) {
        const auto from = std::lower_bound(a.begin(), a.end(), lo) - a.begin();
        const auto to = std::upper_bound(a.begin(), a.end(), hi) - a.begin();
        return prefix[static_cast<std::size_t>(to)] - prefix[static_cast<std::size_t>(from)];
    };
    std::int64_t best = prefix.back();
    if (W <= L) {
        best = sum(1, W);
        for (const std::int64_t v : a) {
            if (v <= L - W) {   // the window [v + 1, v + W] ends within L
                best = std::min(best, sum(v + 1, v + W));
            }
        }
    }
    std::cout << best << "\n";
}
