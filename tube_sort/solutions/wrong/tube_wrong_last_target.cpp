// Planted fault: passes on a move list (tube-sort's output on standard input) but, when
// it has at least four moves, sends its last ball to the wrong tube (the lowest-numbered
// tube that is neither the move's source nor its target), an invalid answer.
// solver-stress tube-sort must catch it, run as "tube-sort | this".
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
    if (k >= 4) {
        auto& [from, to] = moves.back();
        long long other = 1;
        while (other == from || other == to) {
            ++other;
        }
        to = other;
    }
    std::cout << k << '\n';
    for (const auto& [from, to] : moves) {
        std::cout << from << ' ' << to << '\n';
    }
}
