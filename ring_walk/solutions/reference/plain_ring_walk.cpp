// plain-ring-walk: ring-walk's answer the plain way, the reference of its timings: the
// ring's steps in a 256 x 256 table of flags, then every neighbouring pair of the query
// looked up. Same input, same output, same (default, synchronised) streams, read with the
// standard stream operators; a benchmark helper, and an accepted solution that
// solver-judge's time limit is set with.
#include <algorithm>
#include <cstdint>
#include <iostream>
#include <string>
#include <vector>

int main()
{
    long long n = 0;
    std::string ring, query;
    if (!(std::cin >> n >> ring >> query)) {
        std::cerr << "plain-ring-walk: the input ends early\n";
        return 1;
    }
    std::vector<bool> step(256 * 256, false);
    const long long len = static_cast<long long>(ring.size());
    for (long long i = 0; i < std::min(n, len); ++i) {
        const auto a = static_cast<unsigned char>(ring[i]);
        const auto b = static_cast<unsigned char>(ring[(i + 1) % len]);
        step[a * 256 + b] = true;
    }
    bool ok = true;
    for (std::size_t i = 1; ok && i < query.size(); ++i) {
        ok = step[static_cast<unsigned char>(query[i - 1]) * 256 + static_cast<unsigned char>(query[i])];
    }
    std::cout << (ok ? "YES" : "NO") << '\n';
    return 0;
}
