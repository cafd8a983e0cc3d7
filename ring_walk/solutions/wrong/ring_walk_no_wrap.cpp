// Planted fault: ring-walk without the ring's wrap step: only the steps from position i
// to i + 1 inside the word count, never the one from the last character back to the
// first. solver-stress ring-walk must catch it.
#include <cstdint>
#include <iostream>
#include <set>
#include <string>
#include <utility>

int main()
{
    std::int64_t n = 0;
    std::string ring, query;
    std::cin >> n >> ring >> query;
    std::set<std::pair<char, char>> steps;
    for (std::int64_t i = 0; i + 1 < n; ++i) {   // the fault: i + 1 < n, not i < n with wrap
        steps.insert({ring[static_cast<std::size_t>(i)], ring[static_cast<std::size_t>(i + 1)]});
    }
    for (std::size_t j = 0; j + 1 < query.size(); ++j) {
        if (!steps.count({query[j], query[j + 1]})) {
            std::cout << "NO\n";
            return 0;
        }
    }
    std::cout << "YES\n";
}
