// tube-sort: sorts n two-ball tubes by colour through one empty tube.
//
// Input: n, then n pairs "x y", the bottom and top colour of tubes 1 .. n (colours
// 1 .. n, each on exactly two balls). Tube n + 1 starts empty.
// Output: the number of moves, then one line "from to" per move (1-based tubes); a move
// takes the top ball of a tube onto a tube holding fewer than two balls. Afterwards every
// tube holds two balls of one colour or nothing, and exactly one tube is empty.
// Limits: 0 <= n <= 2147483646 (tube n + 1 must be a signed 32-bit number); a colour
// outside 1 .. n, or one not on exactly two balls, is rejected before anything is printed.
// Cost: linear in n (the two colour sets are flag tables: O(1) operations, amortised for
// taking the smallest member); memory about 43 bytes per tube at the peak (n = 1000000:
// 41 MiB); the answer is formatted and written 64 KiB at a time.
//
// Colours are vertices and a tube is an edge from its bottom colour to its top colour,
// so the puzzle is a union of cycles. The chain phase takes each colour that lies on top
// twice, puts both its balls into the spare tube and walks down to a colour that lies at
// the bottom twice, completing every tube on the way; the tube freed at the end becomes
// the spare. What is left are directed cycles, each closed through the spare tube.
#include <algorithm>
#include <array>
#include <charconv>
#include <cstdint>
#include <deque>
#include <iostream>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "suite/input.hpp"

// The streams keep their default, synchronised and tied, state: this hook stays empty.
void mcin() {}

namespace {

using i32 = std::int32_t;

// Balls of one tube, bottom first.
struct tube {
    std::array<i32, 2> ball{};
    i32 size = 0;
    i32 bottom() const { return ball[0]; }
    i32 top() const { return ball[static_cast<std::size_t>(size - 1)]; }
};

// How far ahead the passes over the tubes ask for the random table entries they will
// need (see find_holders).
constexpr i32 prefetch_ahead = 64;

// Reads n and the n tubes, colours made 0-based, with tube n, the first spare, empty at
// the end. The tubes are kept as read; the tables indexed by colour are sized once the
// instance has shown that it holds all n tubes, so a huge n on a short input fails at
// its end instead of taking memory first. Room for up to 2^22 tubes is reserved at once:
// address space only (pages are taken as tubes are written), and the table is never
// copied while it grows at the sizes that matter.
std::vector<tube> read_tubes()
{
    const i32 n = suite::read_int<i32>(std::cin, "n");
    suite::require(n >= 0, "n is negative");
    suite::require(n < std::numeric_limits<i32>::max(), "n is above 2147483646: tube n + 1 would not be a 32-bit number");

    auto read_colour = [n](const char* what) {
        const i32 c = suite::read_int<i32>(std::cin, what);
        if (c < 1 || c > n) {
            suite::fail("colour " + std::to_string(c) + " is outside 1 .. " + std::to_string(n));
        }
        return c - 1;
    };
    std::vector<tube> tubes;
    tubes.reserve(static_cast<std::size_t>(std::min<i32>(n, 1 << 22)) + 1);
    for (i32 i = 0; i < n; ++i) {
        const i32 x = read_colour("a bottom colour");
        const i32 y = read_colour("a top colour");
        tubes.push_back(tube{{x, y}, 2});
    }
    tubes.push_back(tube{});   // tube n, the first spare
    return tubes;
}

// Where each colour lies.
// holders[c]: the two tubes carrying colour c, in reading order: tube i is appended for
// its bottom colour, then for its top colour. A slot holding -1 is not filled yet.
// bottom_slots[c]: bit k set when the tube in slot k has c at its bottom, noted here so
// that sorting the colours (classify) reads no tube.
struct colour_places {
    std::vector<std::array<i32, 2>> holders;
    std::vector<unsigned char> bottom_slots;
};

// Fills the colour tables from the n full tubes; a colour on a third ball is refused.
// The tubes are taken in order, but each colour's entries lie at random in tables of
// megabytes, and every entry is tested and written as soon as it is loaded, so few of
// those loads are in flight at once: the entries of the tube prefetch_ahead places
// further on (its colours were checked to lie in 1 .. n when read) are asked for in
// advance (at 10^6 tubes this loop took 70 ms without, about 20 with).
colour_places find_holders(const std::vector<tube>& tubes, i32 n)
{
    colour_places places{std::vector<std::array<i32, 2>>(static_cast<std::size_t>(n), {-1, -1}),
                         std::vector<unsigned char>(static_cast<std::size_t>(n), 0)};
    auto& holders = places.holders;
    auto& bottom_slots = places.bottom_slots;
    for (i32 i = 0; i < n; ++i) {
        if (i + prefetch_ahead < n) {
            for (const i32 c : tubes[static_cast<std::size_t>(i + prefetch_ahead)].ball) {
                __builtin_prefetch(&holders[static_cast<std::size_t>(c)], 1);
                __builtin_prefetch(&bottom_slots[static_cast<std::size_t>(c)], 1);
            }
        }
        unsigned at_bottom = 1;
        for (const i32 c : tubes[static_cast<std::size_t>(i)].ball) {
            auto& h = holders[static_cast<std::size_t>(c)];
            if (h[1] >= 0) {
                suite::fail("colour " + std::to_string(c + 1) + " occurs more than twice");
            }
            const unsigned slot = h[0] >= 0 ? 1 : 0;
            h[slot] = i;
            bottom_slots[static_cast<std::size_t>(c)] |= static_cast<unsigned char>(at_bottom << slot);
            at_bottom = 0;
        }
    }
    // 2n balls, n colours, none on more than two: every colour is on exactly two.
    return places;
}

// Sets of colours 0 .. n-1, addressed directly: one flag per colour and a count.
// Their iteration order is increasing colour, and `first` scans from a cursor below
// which no colour is a member; after the classification the sets only shrink, so the
// cursor only moves up and all the scans of a phase together cost one pass over the
// flags. A general hash set would do the same job with a node and a hash per member and
// a random memory access per lookup.
struct colour_set {
    std::vector<unsigned char> member;   // member[c] != 0 when c is in the set
    i32 count = 0;
    i32 cursor = 0;
    colour_set() = default;
    explicit colour_set(i32 size) : member(static_cast<std::size_t>(size), 0) {}
    bool contains(i32 c) const { return member[static_cast<std::size_t>(c)] != 0; }
    bool empty() const { return count == 0; }
    void insert(i32 c)
    {
        auto& f = member[static_cast<std::size_t>(c)];
        if (f == 0) {
            f = 1;
            ++count;
            cursor = std::min(cursor, c);
        }
    }
    void erase(i32 c)
    {
        auto& f = member[static_cast<std::size_t>(c)];
        if (f != 0) {
            f = 0;
            --count;
        }
    }
    // The smallest member; the set must not be empty.
    i32 first()
    {
        while (member[static_cast<std::size_t>(cursor)] == 0) {
            ++cursor;
        }
        return cursor;
    }
};

using move_list = std::vector<std::pair<i32, i32>>;   // (from, to), 0-based tubes

// The solver's state through its phases: the tubes as the moves leave them, the colour
// tables, the two colour sets and the moves made.
class solver {
public:
    solver(std::vector<tube> tubes, colour_places places)
        : n_(static_cast<i32>(tubes.size()) - 1), spare_(n_), tubes_(std::move(tubes)),
          holders_(std::move(places.holders)), bottom_slots_(std::move(places.bottom_slots))
    {
    }

    // Every phase in turn; the moves that sort the puzzle.
    const move_list& solve()
    {
        classify();
        // A cycle of L tubes takes at most 2L + 1 moves (L >= 2), so no puzzle needs more
        // than 2.5 per tube: room for that is reserved at once (only the pages written are
        // taken) and the table is never copied to grow. Random puzzles take just over 1.5.
        moves_.reserve(static_cast<std::size_t>(n_) * 5 / 2 + 1);
        link_.assign(static_cast<std::size_t>(n_), 0);
        chain_phase();
        cycle_phase();
        return moves_;
    }

private:
    // The look-ahead of the chain phase (see look_ahead): lanes followed together, and
    // the steps each is followed for at most.
    static constexpr int look_lanes = 8;
    static constexpr int look_steps = 256;

    tube& at(i32 t) { return tubes_[static_cast<std::size_t>(t)]; }
    std::array<i32, 2>& hold(i32 c) { return holders_[static_cast<std::size_t>(c)]; }

    void move(i32 from, i32 to)
    {
        tube& a = at(from);
        tube& b = at(to);
        b.ball[static_cast<std::size_t>(b.size++)] = a.ball[static_cast<std::size_t>(--a.size)];
        moves_.emplace_back(from, to);
    }

    // Holder order rule: the holder with c at its bottom comes first whenever exactly one
    // of the two has it there.
    void order_holders(i32 c)
    {
        auto& h = hold(c);
        if (at(h[1]).bottom() == c && at(h[0]).bottom() != c) {
            std::swap(h[0], h[1]);
        }
    }

    void classify();
    void link_chain_tubes();
    void look_ahead(i32 from_colour);
    void chain_phase();
    void take_chain(i32 u);
    void cycle_phase();
    void close_cycle(i32 v);

    i32 n_;
    i32 spare_;
    std::vector<tube> tubes_;
    std::vector<std::array<i32, 2>> holders_;
    std::vector<unsigned char> bottom_slots_;
    colour_set pending_;    // colours whose two balls lie in different tubes
    colour_set top_pair_;   // pending colours lying on top twice
    move_list moves_;
    // The walks' next steps, taken in advance; what an entry means depends on the phase
    // (see link_chain_tubes and cycle_phase).
    std::vector<i32> link_;
    std::deque<i32> chain_;   // the tubes of the chain being taken
};

// Sorts the colours into the two sets, leaving out the tubes finished from the start, and
// puts each colour's holders in the holder order rule.
void solver::classify()
{
    pending_ = colour_set(n_);
    top_pair_ = colour_set(n_);
    for (i32 c = 0; c < n_; ++c) {
        auto& h = hold(c);
        if (h[0] == h[1]) {
            continue;   // a tube of two balls of c: finished, never touched
        }
        // The holder order rule and the test for "on top twice", by the slots' bits.
        const unsigned bits = bottom_slots_[static_cast<std::size_t>(c)];
        if (bits == 2) {   // only the second holder has c at its bottom
            std::swap(h[0], h[1]);
        }
        pending_.insert(c);
        if (bits == 0) {
            top_pair_.insert(c);
        }
    }
}

// The walks below go from tube to tube through the holders of each tube's bottom colour:
// two loads per step, the second waiting for the first, both at random in tables of
// megabytes. So each step's second load is taken in advance, in one pass whose loads do
// not wait on each other. In the chain phase link[t], for a tube t whose bottom colour c
// is pending, is the XOR of c's two holders, and the tube after t on a walk down is
// link[t] ^ t. A colour's holders change only at the end of a chain (its second link),
// where the links of its tubes are put right; the order rule swaps holders, which leaves
// their XOR as it is.
void solver::link_chain_tubes()
{
    for (i32 t = 0; t < n_ && !top_pair_.empty(); ++t) {   // no chain, no walk down
        if (t + prefetch_ahead < n_) {   // the holders are at random here too
            __builtin_prefetch(&hold(at(t + prefetch_ahead).bottom()));
        }
        const auto& h = hold(at(t).bottom());
        link_[static_cast<std::size_t>(t)] = h[0] ^ h[1];
    }
}

// A walk is a chain of dependent random loads: each step's link, the next tube's bottom,
// and the pending flag of the colour it passes. One walk alone leaves the memory idle
// between its misses, so before every look_lanes-th chain the next look_lanes chains (the
// next members of top_pair, which a chain only takes its own colour from) are followed
// together, one step of each in turn, so that their misses overlap, and the lines each
// chain's end reads are read too. The walks proper then find their lines in the cache.
// This look-ahead only reads: it follows the links as they are when it starts (a chain's
// end may change what a later chain walks, and then a line is merely wasted), it stops a
// walk at a tube number outside the n tubes read, and after look_steps steps. Its reads
// are loads, summed and handed to an empty asm so that the compiler keeps them; prefetch
// hints in their place left the walks proper about 1.6 times as slow (the processor may
// drop a hint, never a load).
void solver::look_ahead(i32 from_colour)
{
    std::array<std::pair<i32, i32>, look_lanes> lane{};   // (tube, colour at its bottom)
    int lanes = 0;
    for (auto c = static_cast<std::size_t>(from_colour); c < top_pair_.member.size() && lanes < look_lanes; ++c) {
        if (top_pair_.member[c] != 0) {
            const i32 t = holders_[c][1];
            lane[static_cast<std::size_t>(lanes++)] = {t, at(t).bottom()};
        }
    }
    const auto full_tubes = static_cast<std::uint32_t>(n_);
    unsigned seen = 0;
    for (int step = 0; step < look_steps && lanes > 0; ++step) {
        for (int k = 0; k < lanes;) {
            auto& [t, w] = lane[static_cast<std::size_t>(k)];
            seen += pending_.member[static_cast<std::size_t>(w)];
            const auto next = static_cast<std::uint32_t>(link_[static_cast<std::size_t>(t)] ^ t);
            if (next < full_tubes) {
                const tube& to = at(static_cast<i32>(next));
                if (to.bottom() != w) {
                    t = static_cast<i32>(next);
                    w = to.bottom();
                    ++k;
                    continue;
                }
                // The chain's end: the colour above its stop.
                const auto z = static_cast<std::size_t>(to.ball[1]);
                seen += static_cast<unsigned>(holders_[z][0]) + top_pair_.member[z] + pending_.member[z];
            }
            lane[static_cast<std::size_t>(k)] = lane[static_cast<std::size_t>(--lanes)];
        }
    }
    asm volatile("" ::"r"(seen));
}

// Chain phase: one colour lying on top twice at a time.
void solver::chain_phase()
{
    link_chain_tubes();
    int looked_ahead = 0;   // chains still covered by the last look-ahead
    while (!top_pair_.empty()) {
        const i32 u = top_pair_.first();
        if (looked_ahead == 0) {
            look_ahead(u);
            looked_ahead = look_lanes;
        }
        --looked_ahead;
        take_chain(u);
    }
}

// Both balls of u, a colour lying on top twice, go into the spare tube, and the walk down
// from u's second holder to a colour lying at the bottom twice completes every tube on
// the way; the tube freed at the end becomes the spare.
void solver::take_chain(i32 u)
{
    top_pair_.erase(u);
    pending_.erase(u);
    std::deque<i32>& chain = chain_;
    chain.assign({hold(u)[0], hold(u)[1]});

    // Walk down from u's second holder to a colour lying at the bottom twice.
    i32 t = chain.back();
    i32 w = at(t).bottom();
    for (;;) {
        t = link_[static_cast<std::size_t>(t)] ^ t;   // the other holder of w
        chain.push_back(t);
        pending_.erase(w);
        if (at(t).bottom() == w) {
            break;
        }
        w = at(t).bottom();
    }
    // The chain's end reads the holders of the colour on top of the last tube: ask for
    // them now, so that the random load overlaps the chain's moves.
    __builtin_prefetch(&hold(at(t).top()));

    const std::size_t m = chain.size();
    move(chain[0], spare_);
    move(chain[1], spare_);
    for (std::size_t j = 2; j + 1 < m; ++j) {
        move(chain[j], chain[j - 1]);   // completes chain[j - 1]
    }
    const i32 first = chain[0];
    const i32 last = chain[m - 1];
    if (last != first) {
        // The ball above the stop colour goes onto the first tube.
        const i32 z = at(last).top();
        move(last, first);
        auto& h = hold(z);
        if (h[0] != last) {
            std::swap(h[0], h[1]);
        }
        h[0] = first;
        // The links of z's holders that have z at their bottom. The first tube is in
        // cache; the other holder need not be read: the balls of a pending colour keep
        // their places, bottom or top, through this phase (of them only z ever moves, from
        // a top onto a top), so z lies at the bottom of its other holder exactly when it
        // does not lie on top twice, that is when it is not in top_pair.
        const i32 other = h[1];
        if (at(first).bottom() == z) {
            link_[static_cast<std::size_t>(first)] = first ^ other;
            pending_.erase(z);   // the first tube now holds two balls of z
        }
        if (!top_pair_.contains(z)) {
            link_[static_cast<std::size_t>(other)] = first ^ other;
        }
        move(last, chain[m - 2]);   // the stop colour completes its other tube
        spare_ = last;
    } else {
        // Back at the first tube, whose bottom is the stop colour.
        chain.pop_back();
        move(chain[m - 2], first);
        spare_ = chain[m - 2];
    }
}

// Cycle phase: every pending colour lies once at a bottom and once on top, and each cycle
// is closed through the spare tube, which ends empty again. From here on link[c], for a
// pending colour c, is the bottom colour of c's second holder: the tube a cycle's walk
// takes next. No tube's bottom changes in this phase but the spare's, and a walk that
// reaches the spare stops before the link.
void solver::cycle_phase()
{
    for (i32 c = 0; c < n_; ++c) {   // the members of `pending`, in its order
        if (pending_.contains(c)) {
            order_holders(c);
            link_[static_cast<std::size_t>(c)] = at(hold(c)[1]).bottom();
        }
    }
    while (!pending_.empty()) {
        close_cycle(pending_.first());
    }
}

// The cycle of colour v: the top ball of v's first holder goes into the spare, and each
// colour in turn completes its tube from its second holder.
void solver::close_cycle(i32 v)
{
    const i32 p = hold(v)[0];
    const i32 w = at(p).top();
    move(p, spare_);
    hold(w)[1] = spare_;
    for (i32 x = v;;) {
        pending_.erase(x);
        const i32 s = hold(x)[1];
        move(s, hold(x)[0]);   // completes x's tube
        if (s == spare_) {
            break;
        }
        const i32 next = link_[static_cast<std::size_t>(x)];   // the bottom colour of s
        if (!pending_.contains(next)) {
            break;
        }
        x = next;
    }
}

// The answer is formatted by hand (std::to_chars, the same decimal digits as the stream
// operators) because it has up to 2.5 n + 1 lines and formatting each number through a
// stream's locale machinery costs several times the conversion itself; through the
// synchronised standard output every separate insertion would also be a C library call.
// It goes out in blocks of 64 KiB, each one write, so its text never takes more memory
// than one block.
void write_moves(const move_list& moves)
{
    constexpr std::size_t block = std::size_t{1} << 16;
    constexpr std::size_t line_room = 32;   // a move's line: two numbers of up to 10 digits
    const std::unique_ptr<char[]> text(new char[block + line_room]);
    char* const start = text.get();
    char* const end = start + block + line_room;
    char* out = std::to_chars(start, end, moves.size()).ptr;
    *out++ = '\n';
    for (const auto& [from, to] : moves) {
        out = std::to_chars(out, end, from + 1).ptr;
        *out++ = ' ';
        out = std::to_chars(out, end, to + 1).ptr;
        *out++ = '\n';
        if (out >= start + block) {
            std::cout.write(start, out - start);
            out = start;
        }
    }
    std::cout.write(start, out - start);
}

}  // namespace

int main()
{
    return suite::run_guarded("tube-sort", [] {
        std::vector<tube> tubes = read_tubes();
        const i32 n = static_cast<i32>(tubes.size()) - 1;
        colour_places places = find_holders(tubes, n);
        solver s(std::move(tubes), std::move(places));
        write_moves(s.solve());
    });
}
