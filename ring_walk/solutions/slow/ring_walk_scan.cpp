// Slow but correct, O(|t| * n): ring-walk's answer by looking for each neighbouring pair of
// the query among the ring's steps one by one, from the first step each time. solver-judge
// must give it TLE on the full-size tests whose pairs all are steps, and AC on the small
// ones.
#include <iostream>
#include <string>

int main()
{
    long long n = 0;
    std::string ring, query;
    if (!(std::cin >> n >> ring >> query)) {
        std::cerr << "ring-walk-scan: the input ends early\n";
        return 1;
    }
    const long long len = static_cast<long long>(ring.size());
    const long long steps = n < len ? n : len;
    bool ok = true;
    for (std::size_t i = 1; ok && i < query.size(); ++i) {
        ok = false;
        for (long long k = 0; !ok && k < steps; ++k) {
            ok = ring[static_cast<std::size_t>(k)] == query[i - 1] &&
                 ring[static_cast<std::size_t>((k + 1) % len)] == query[i];
        }
    }
    std::cout << (ok ? "YES" : "NO") << '\n';
    return 0;
}
