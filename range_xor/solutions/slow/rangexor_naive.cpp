// Slow but correct: rangexor-c's answers (17 bit planes) from a plain array of the padded
// size, every update and every sum walking its whole clipped range: O(n * q). solver-judge
// must give it TLE on the full-size tests and AC on the small ones.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

int main()
{
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::int64_t n = 0, q = 0;
    std::cin >> n >> q;
    // Positions 0 .. u - 1, u the smallest power of two above n + 1; only the low 17 bits
    // of a value count.
    std::int64_t u = 1;
    while (u <= n + 1) {
        u *= 2;
    }
    const std::uint32_t mask = (1u << 17) - 1;
    std::vector<std::uint32_t> a(static_cast<std::size_t>(u), 0);
    for (std::int64_t i = 1; i <= n; ++i) {
        std::int32_t v = 0;
        std::cin >> v;
        a[static_cast<std::size_t>(i)] = static_cast<std::uint32_t>(v) & mask;
    }
    while (q-- > 0) {
        std::int32_t t = 0, l = 0, r = 0, x = 0;
        char op = '=';
        std::cin >> t >> l >> r;
        if (t != 1 && (std::cin >> x) && t == 3) {
            std::cin >> op;   // only kind 3 names its operator; the others assign
        }
        const std::int64_t lo = std::max<std::int64_t>(l, 0);
        const std::int64_t hi = std::min<std::int64_t>(r, u - 1);
        if (t == 1) {
            std::int64_t sum = 0;
            for (std::int64_t p = lo; p <= hi; ++p) {
                sum += (a[static_cast<std::size_t>(p)] ^ static_cast<std::uint32_t>(p)) & mask;
            }
            std::cout << sum << '\n';
            continue;
        }
        const std::uint32_t y = static_cast<std::uint32_t>(x) & mask;
        for (std::int64_t p = lo; p <= hi; ++p) {
            std::uint32_t& v = a[static_cast<std::size_t>(p)];
            v = op == '=' ? y : op == '^' ? v ^ y : op == '|' ? v | y : op == '&' ? v & y : v;
        }
    }
}
