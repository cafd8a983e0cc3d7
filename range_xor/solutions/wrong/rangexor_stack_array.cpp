// Planted fault: a plain-array range-XOR whose array, sized for the largest n, is a local
// variable: 16 MiB on a stack of 8, so the program dies (SIGSEGV) on its first touch of
// it, whatever the instance. solver-judge must give it RTE.
#include <cstdint>
#include <cstdio>

namespace {

std::uint32_t combined(char op, std::uint32_t v, std::uint32_t x)
{
    switch (op) {
    case '=': return x;
    case '^': return v ^ x;
    case '|': return v | x;
    case '&': return v & x;
    default: return v;
    }
}

}  // namespace

int main()
{
    volatile std::uint32_t cells[1 << 22] = {};   // the fault: the whole array on the stack
    long long n = 0, q = 0;
    if (std::scanf("%lld %lld", &n, &q) != 2) {
        return 1;
    }
    long long u = 1;
    while (u <= n + 1) {
        u *= 2;
    }
    const std::uint32_t low = (1u << 17) - 1;
    for (long long i = 1; i <= n; ++i) {
        int v = 0;
        std::scanf("%d", &v);
        cells[i] = static_cast<std::uint32_t>(v) & low;
    }
    for (; q > 0; --q) {
        int t = 0, l = 0, r = 0, x = 0;
        char op = '=';
        std::scanf("%d %d %d", &t, &l, &r);
        if (t != 1 && std::scanf("%d", &x) == 1 && t == 3) {
            std::scanf(" %c", &op);
        }
        const long long from = l < 0 ? 0 : l, to = r > u - 1 ? u - 1 : r;
        long long sum = 0;
        for (long long p = from; p <= to; ++p) {
            if (t == 1) {
                sum += (cells[p] ^ static_cast<std::uint32_t>(p)) & low;
            } else {
                cells[p] = combined(op, cells[p], static_cast<std::uint32_t>(x) & low);
            }
        }
        if (t == 1) {
            std::printf("%lld\n", sum);
        }
    }
}
