// plain-quadsplit: the quadrant count the plain way, the reference of the quadsplit
// timings. It counts the subsets of k = floor(n/2) points that are exactly the points with
// first <= A and second <= B for some A and B: such a subset S is cut out by A = its
// largest first value and B = its largest second value, so it is counted once, at that A.
// The points are sorted by first value and added to a Fenwick tree over the ranks of the
// second values one first value at a time; after each, the points so far hold a counted
// subset when their k smallest second values end strictly below the next one (or there are
// exactly k), and a point of this first value is among those k. Same input and output as
// quadsplit-b and quadsplit-c, same (default, synchronised) streams, read with the
// standard stream operators; a benchmark helper, and an accepted solution that
// solver-judge's time limit is set with. It counts the quadrants for any signed 32-bit
// coordinates, as quadsplit-c does.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <utility>
#include <vector>

namespace {

// Counts per rank of second value; the i-th smallest (1-based) of what was added.
struct fenwick {
    std::vector<int> t;
    int top = 1;

    explicit fenwick(int size) : t(static_cast<std::size_t>(size) + 1, 0)
    {
        while (top * 2 <= size) {
            top *= 2;
        }
    }

    void add(int rank)   // 0-based
    {
        for (int i = rank + 1; i < static_cast<int>(t.size()); i += i & -i) {
            ++t[i];
        }
    }

    int kth(int k) const   // 0-based rank of the k-th smallest, k >= 1
    {
        int at = 0;
        for (int step = top; step > 0; step /= 2) {
            if (at + step < static_cast<int>(t.size()) && t[at + step] < k) {
                at += step;
                k -= t[at];
            }
        }
        return at;
    }
};

}  // namespace

int main()
{
    long long n = 0;
    if (!(std::cin >> n) || n < 0) {
        std::cerr << "plain-quadsplit: bad n\n";
        return 1;
    }
    std::vector<std::pair<int, int>> p(static_cast<std::size_t>(n));
    for (auto& [x, y] : p) {
        if (!(std::cin >> x >> y)) {
            std::cerr << "plain-quadsplit: the input ends early\n";
            return 1;
        }
    }
    const int k = static_cast<int>(n / 2);
    if (k == 0) {   // the empty subset is never counted
        std::cout << 0 << '\n';
        return 0;
    }
    std::sort(p.begin(), p.end());
    std::vector<int> ys;
    for (const auto& q : p) {
        ys.push_back(q.second);
    }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    fenwick tree(static_cast<int>(ys.size()));
    auto rank_of = [&](int y) { return static_cast<int>(std::lower_bound(ys.begin(), ys.end(), y) - ys.begin()); };

    long long total = 0;
    int added = 0;
    for (std::size_t i = 0; i < p.size();) {
        const int first = p[i].first;
        const int lowest = rank_of(p[i].second);   // sorted: the smallest second value of this first value
        for (; i < p.size() && p[i].first == first; ++i) {
            tree.add(rank_of(p[i].second));
            ++added;
        }
        if (added < k) {
            continue;
        }
        const int kth = tree.kth(k);
        // The k smallest are cut off from the rest when every point of rank kth is among them.
        const bool cut = added == k || tree.kth(k + 1) != kth;
        if (cut && lowest <= kth) {
            ++total;
        }
    }
    std::cout << total << '\n';
    return 0;
}
