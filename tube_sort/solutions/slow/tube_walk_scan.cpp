// Slow but correct, O(n^2): the move-replaying walk of the accepted tube-walk, with no
// index of where each colour's balls are: the tube holding the other ball of a colour is
// found by looking through every tube. Its move lists are valid (any valid list is
// right), so solver-judge must give it AC on the small tests and TLE on the full-size ones.
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct puzzle {
    std::vector<int> bottom, top, count;   // per tube 1 .. n + 1
    std::vector<std::pair<int, int>> moves;

    void move(int from, int to)
    {
        const int ball = count[from] == 2 ? top[from] : bottom[from];
        --count[from];
        (count[to] == 0 ? bottom[to] : top[to]) = ball;
        ++count[to];
        moves.emplace_back(from, to);
    }
    bool holds(int t, int colour) const
    {
        return (count[t] >= 1 && bottom[t] == colour) || (count[t] == 2 && top[t] == colour);
    }
    // The tube other than `tube` that holds a ball of `colour`: `tube` itself when it holds
    // both.
    int other_tube(int colour, int tube) const
    {
        const int tubes = static_cast<int>(count.size()) - 1;
        for (int t = 1; t <= tubes; ++t) {
            if (t != tube && holds(t, colour)) {
                return t;
            }
        }
        return tube;
    }
    bool full_unsorted(int t) const { return count[t] == 2 && bottom[t] != top[t]; }

    // Two tubes hold one ball each, `cur` and `other`; every other tube is full or empty.
    // Returns the tube left empty at the end.
    int walk(int cur, int other)
    {
        for (;;) {
            const int colour = bottom[cur];
            const int o = other_tube(colour, cur);
            if (o == other) {
                move(other, cur);
                return other;
            }
            if (top[o] == colour) {
                move(o, cur);
                cur = o;
                continue;
            }
            move(o, other);   // the ball above the one wanted
            move(o, cur);
            return o;
        }
    }
};

}  // namespace

int main()
{
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    long long n = 0;
    if (!(std::cin >> n) || n < 0 || n > 10000000) {
        std::cerr << "tube-walk-scan: bad n\n";
        return 1;
    }
    const int tubes = static_cast<int>(n) + 1;
    puzzle p;
    p.bottom.assign(static_cast<std::size_t>(tubes) + 1, 0);
    p.top.assign(static_cast<std::size_t>(tubes) + 1, 0);
    p.count.assign(static_cast<std::size_t>(tubes) + 1, 0);
    std::vector<int> seen(static_cast<std::size_t>(tubes), 0);
    for (int t = 1; t < tubes; ++t) {
        long long x = 0, y = 0;
        if (!(std::cin >> x >> y) || x < 1 || x > n || y < 1 || y > n || ++seen[x] > 2 || ++seen[y] > 2) {
            std::cerr << "tube-walk-scan: bad tube " << t << "\n";
            return 1;
        }
        p.bottom[t] = static_cast<int>(x);
        p.top[t] = static_cast<int>(y);
        p.count[t] = 2;
    }
    int empty = tubes;
    // Colours on top twice first: a tube whose top colour lies on top of a later tube too.
    for (int a = 1; a < tubes; ++a) {
        if (p.count[a] != 2 || p.bottom[a] == p.top[a]) {
            continue;
        }
        const int c = p.top[a];
        const int b = p.other_tube(c, a);
        if (b != a && p.count[b] == 2 && p.top[b] == c) {
            p.move(a, empty);
            p.move(b, empty);
            empty = p.walk(a, b);
        }
    }
    // Then every tube still unsorted; a walk may leave one more unsorted tube behind.
    std::vector<int> pending;
    for (int t = tubes; t >= 1; --t) {
        pending.push_back(t);
    }
    while (!pending.empty()) {
        const int t = pending.back();
        pending.pop_back();
        if (!p.full_unsorted(t)) {
            continue;
        }
        const int spare = empty;
        p.move(t, spare);
        empty = p.walk(t, spare);
        if (p.full_unsorted(spare)) {
            pending.push_back(spare);
        }
    }
    std::string out = std::to_string(p.moves.size()) + "\n";
    for (const auto& [from, to] : p.moves) {
        out += std::to_string(from);
        out += ' ';
        out += std::to_string(to);
        out += '\n';
    }
    std::cout << out;
    return 0;
}
