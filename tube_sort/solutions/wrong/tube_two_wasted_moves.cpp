// Planted fault (not an invalid answer): two wasted moves. Reads a move list (tube-sort's
// output on standard input) and, when it has a first move "a b", puts the ball back and
// forth once after it ("b a", "a b"): still a valid answer, two moves longer than
// tube-sort's. solver-stress tube-sort, run as "tube-sort | this", must say so as
// information and, with --fewest, report it as a failure.
#include <iostream>
#include <utility>
#include <vector>

int main()
{
    long long k = 0;
    std::cin >> k;
    std::vector<std::pair<long long, long long>> moves(static_cast<std::size_t>(k));
    for (auto& [from, to] : moves) {
        std::cin >> from >> to;
    }
    if (!moves.empty()) {
        const auto [a, b] = moves.front();
        moves.insert(moves.begin() + 1, {{b, a}, {a, b}});
    }
    std::cout << moves.size() << '\n';
    for (const auto& [from, to] : moves) {
        std::cout << from << ' ' << to << '\n';
    }
}
