// plain-tube-sort: a valid move list for tube-sort's puzzle the plain way, the reference of
// its timings: the moves replayed on the tubes, as tube-walk does, with the tubes in one
// table of records and the answer formatted into one string. Same input, same output
// format, same (default, synchronised) streams, read with the standard stream operators;
// its moves need not be tube-sort's (any valid list is right), so it is held to
// tube-check's rules, not to tube-sort's bytes. A benchmark helper, not a deliverable.
//
// Both balls of a colour that lies on top twice go into the empty tube, which leaves two
// tubes with one ball each; then, while two tubes hold one ball, the other ball of the
// bottom colour of one of them is fetched onto it: from the top of a full tube (which then
// holds one ball, and the walk goes on from it), from the other half-full tube (the walk
// ends, that tube is empty), or from under a ball (that ball goes onto the other
// half-full tube first; the walk ends, the tube it came from is empty). Every tube left
// unsorted after that starts the same walk with its top ball put into the empty tube.
// Cost: O(n); memory the tubes (12 bytes each), the colours' places (8 bytes each) and
// the answer's text (about 21 bytes per tube on random puzzles): 42 MiB at 10^6 tubes.
#include <array>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

namespace {

struct tube {
    std::array<int, 2> ball{};   // bottom first
    int size = 0;
};

struct puzzle {
    std::vector<tube> tubes;                  // 1 .. n + 1
    std::vector<std::array<int, 2>> where;    // per colour: the tubes of its two balls
    std::string text;                         // the move lines
    long long moves = 0;

    int bottom(int t) const { return tubes[t].ball[0]; }
    int top(int t) const { return tubes[t].ball[tubes[t].size - 1]; }
    bool full_unsorted(int t) const { return tubes[t].size == 2 && tubes[t].ball[0] != tubes[t].ball[1]; }
    int other_tube(int colour, int t) const
    {
        const auto& w = where[colour];
        return w[0] == t ? w[1] : w[0];
    }

    void move(int from, int to)
    {
        tube& a = tubes[from];
        tube& b = tubes[to];
        const int ball = a.ball[--a.size];
        b.ball[b.size++] = ball;
        auto& w = where[ball];
        (w[0] == from ? w[0] : w[1]) = to;
        text += std::to_string(from);
        text += ' ';
        text += std::to_string(to);
        text += '\n';
        ++moves;
    }

    // Two tubes hold one ball each, `cur` and `other`, every other tube is full or empty;
    // returns the tube left empty at the end.
    int walk(int cur, int other)
    {
        for (;;) {
            const int colour = bottom(cur);
            const int o = other_tube(colour, cur);
            if (o == other) {
                move(other, cur);
                return other;
            }
            if (top(o) == colour) {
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
    int n = 0;
    if (!(std::cin >> n) || n < 0 || n == std::numeric_limits<int>::max()) {
        std::cerr << "plain-tube-sort: bad n\n";
        return 1;
    }
    // The tubes as read, then tube n + 1, empty; the colour table once all n are there.
    puzzle p;
    p.tubes.emplace_back();   // no tube 0
    for (int t = 1; t <= n; ++t) {
        int x = 0, y = 0;
        if (!(std::cin >> x >> y) || x < 1 || x > n || y < 1 || y > n) {
            std::cerr << "plain-tube-sort: bad colour on tube " << t << "\n";
            return 1;
        }
        p.tubes.push_back(tube{{x, y}, 2});
    }
    p.tubes.emplace_back();
    const int tubes = n + 1;
    p.where.assign(static_cast<std::size_t>(tubes), {0, 0});
    p.text.reserve(static_cast<std::size_t>(n) * 24);   // a random puzzle's answer, never copied to grow
    for (int t = 1; t < tubes; ++t) {
        for (const int c : p.tubes[t].ball) {
            auto& w = p.where[c];
            if (w[1] != 0) {
                std::cerr << "plain-tube-sort: colour " << c << " on more than two balls\n";
                return 1;
            }
            (w[0] == 0 ? w[0] : w[1]) = t;
        }
    }
    int empty = tubes;
    // Colours on top twice first.
    for (int c = 1; c < tubes; ++c) {
        const auto [a, b] = p.where[c];
        if (a != b && p.tubes[a].size == 2 && p.tubes[b].size == 2 && p.top(a) == c && p.top(b) == c) {
            p.move(a, empty);
            p.move(b, empty);
            empty = p.walk(a, b);
        }
    }
    // Then every tube still unsorted. A walk from tube u sorts u; the spare it started with
    // may be left full and unsorted, and is walked from next.
    for (int t = 1; t <= tubes; ++t) {
        for (int u = t; p.full_unsorted(u);) {
            const int spare = empty;
            p.move(u, spare);
            empty = p.walk(u, spare);
            u = spare;
        }
    }
    std::cout << p.moves << '\n';
    std::cout.write(p.text.data(), static_cast<std::streamsize>(p.text.size()));
    return 0;
}
