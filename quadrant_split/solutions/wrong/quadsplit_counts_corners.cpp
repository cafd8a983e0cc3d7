// Planted fault: counts the corners (X, Y) built from the coordinate values that hold
// exactly floor(n/2) points, instead of the distinct subsets they cut out (several
// corners can cut one subset). solver-stress quadsplit-c must catch it.
#include <cstdint>
#include <iostream>
#include <set>
#include <utility>
#include <vector>

int main()
{
    std::int64_t n = 0;
    std::cin >> n;
    std::vector<std::pair<std::int64_t, std::int64_t>> p(static_cast<std::size_t>(n));
    std::set<std::int64_t> xs, ys;
    for (auto& [x, y] : p) {
        std::cin >> x >> y;
        xs.insert(x);
        ys.insert(y);
    }
    std::int64_t count = 0;
    for (std::int64_t x : xs) {
        for (std::int64_t y : ys) {
            std::int64_t inside = 0;
            for (const auto& [a, b] : p) {
                inside += a <= x && b <= y;
            }
            count += n / 2 > 0 && inside == n / 2;
        }
    }
    std::cout << count << '\n';
}
