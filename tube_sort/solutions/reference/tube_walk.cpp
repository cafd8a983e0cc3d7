// Accepted, O(n): tube-sort's puzzle solved by replaying moves on the tubes, the plain way
// a contestant writes it. Both balls of a colour that lies on top twice go into the empty
// tube, which leaves two tubes with one ball each; then, while two tubes hold one ball,
// the other ball of the colour of one of them is fetched onto it: from the top of a full
// tube (which then holds one ball, and the walk goes on from it), from the other
// half-full tube (the walk ends, that tube is empty), or from under a ball (that ball goes
// onto the other half-full tube first; the walk ends, the tube it came from is empty).
// Every tube left unsorted after that starts the same walk with its top ball put into
// the empty tube. Each walk sorts at least one tube and ends with every tube full or
// empty and one empty, so any valid move list comes out (not necessarily tube-sort's).
#include <cstdint>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

namespace {

struct puzzle {
    std::vector<int> bottom, top, count;         // per tube 1 .. n + 1
    std::vector<std::pair<int, int>> where;      // per colour: the tubes of its two balls
    std::vector<std::pair<int, int>> moves;

    void move(int from, int to)
    {
        const int ball = count[from] == 2 ? top[from] : bottom[from];
        --count[from];
        (count[to] == 0 ? bottom[to] : top[to]) = ball;
        ++count[to];
        auto& w = where[ball];
        (w.first == from ? w.first : w.second) = to;
        moves.emplace_back(from, to);
    }
    int other_tube(int colour, int tube) const
    {
        const auto& w = where[colour];
        return w.first == tube ? w.second : w.first;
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
        std::cerr << "tube-walk: bad n\n";
        return 1;
    }
    const int tubes = static_cast<int>(n) + 1;
    puzzle p;
    p.bottom.assign(static_cast<std::size_t>(tubes) + 1, 0);
    p.top.assign(static_cast<std::size_t>(tubes) + 1, 0);
    p.count.assign(static_cast<std::size_t>(tubes) + 1, 0);
    p.where.assign(static_cast<std::size_t>(tubes), {0, 0});
    std::vector<int> seen(static_cast<std::size_t>(tubes), 0);
    for (int t = 1; t < tubes; ++t) {
        long long x = 0, y = 0;
        if (!(std::cin >> x >> y) || x < 1 || x > n || y < 1 || y > n || ++seen[x] > 2 || ++seen[y] > 2) {
            std::cerr << "tube-walk: bad tube " << t << "\n";
            return 1;
        }
        p.bottom[t] = static_cast<int>(x);
        p.top[t] = static_cast<int>(y);
        p.count[t] = 2;
        for (const long long c : {x, y}) {
            auto& w = p.where[static_cast<std::size_t>(c)];
            (w.first == 0 ? w.first : w.second) = t;
        }
    }
    int empty = tubes;
    // Colours on top twice first.
    for (int c = 1; c < tubes; ++c) {
        const auto [a, b] = p.where[static_cast<std::size_t>(c)];
        if (a != b && p.count[a] == 2 && p.count[b] == 2 && p.top[a] == c && p.top[b] == c) {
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
