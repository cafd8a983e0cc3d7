// Planted fault: range-XOR sums on a plain array with 17 bit planes, but every range is
// cut to the array's own positions 1 .. n, so the spare cells (position 0 and those past
// n up to the padded size) never take part. solver-stress rangexor-c must catch it.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <vector>

int main()
{
    std::int64_t n = 0, q = 0;
    std::cin >> n >> q;
    std::vector<std::int64_t> a(static_cast<std::size_t>(n) + 1, 0);
    for (std::int64_t i = 1; i <= n; ++i) {
        std::cin >> a[static_cast<std::size_t>(i)];
    }
    const std::int64_t mask = (1 << 17) - 1;
    while (q-- > 0) {
        std::int64_t t = 0, l = 0, r = 0, x = 0;
        char op = '=';
        std::cin >> t >> l >> r;
        if (t != 1) {
            std::cin >> x;
            if (t == 3) {
                std::cin >> op;
            }
        }
        l = std::max<std::int64_t>(l, 1);
        r = std::min(r, n);
        if (t == 1) {
            std::int64_t sum = 0;
            for (std::int64_t p = l; p <= r; ++p) {
                sum += (a[static_cast<std::size_t>(p)] ^ p) & mask;
            }
            std::cout << sum << '\n';
            continue;
        }
        for (std::int64_t p = l; p <= r; ++p) {
            std::int64_t& v = a[static_cast<std::size_t>(p)];
            v = op == '=' ? x : op == '^' ? v ^ x : op == '|' ? v | x : op == '&' ? v & x : v;
        }
    }
}
