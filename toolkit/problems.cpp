#include "toolkit/problems.hpp"

#include <algorithm>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>

#include "min_subsets/problem/instances.hpp"
#include "min_subsets/problem/large_outputs.hpp"
#include "min_subsets/problem/oracle.hpp"
#include "quadrant_split/problem/instances.hpp"
#include "quadrant_split/problem/oracle.hpp"
#include "range_xor/problem/instances.hpp"
#include "range_xor/problem/oracle.hpp"
#include "ring_walk/problem/instances.hpp"
#include "ring_walk/problem/oracle.hpp"
#include "stamp_cover/problem/instances.hpp"
#include "stamp_cover/problem/oracle.hpp"
#include "tube_sort/problem/instances.hpp"
#include "tube_sort/tube_check.hpp"
#include "window_sum/problem/instances.hpp"
#include "window_sum/problem/oracle.hpp"

namespace problems {

namespace {

constexpr std::int64_t ten_million = 10000000;

verdict refused(std::string why) { return {verdict_kind::refused, std::move(why)}; }
verdict expected(std::string out) { return {verdict_kind::expected, std::move(out)}; }
verdict too_slow() { return {verdict_kind::unjudged, "the oracle would be too slow here"}; }

// Hands the smaller candidates of a parsed text that keep to a domain, rendered, to
// visit until it returns true; room_smaller is the room's smaller(instance, emit).
template <class Parsed, class Smaller, class Keep, class Render>
bool visit_smaller(const Parsed& parsed, Smaller&& room_smaller, Keep&& keep, Render&& render, const candidate_visit& visit)
{
    return parsed.instance &&
           room_smaller(*parsed.instance, [&](const auto& c) { return keep(c) && visit(render(c)); });
}

// A room's smaller() as a value that visit_smaller can take.
#define ROOM_SMALLER(room) [](const auto& in, auto&& emit) { return room::smaller(in, emit); }

// Every instance of the single-program problems is in its program's domain.
constexpr auto any_instance = [](const auto&) { return true; };

// ---- range-xor

int planes_of(std::string_view program) { return program == "rangexor-c" || program == "rangexor-d" ? 17 : 15; }

verdict judge_range_xor(std::string_view program, std::string_view text)
{
    const auto parsed = rangexor_instances::parse(text, planes_of(program));
    if (!parsed.instance) {
        return refused(parsed.why);
    }
    // The oracle walks every cell of every query's clipped range.
    const std::int64_t u = rangexor_instances::cells(static_cast<std::int64_t>(parsed.instance->values.size()));
    std::int64_t cost = u;
    for (const auto& q : parsed.instance->queries) {
        const std::int64_t lo = std::max<std::int64_t>(q.l, 0);
        const std::int64_t hi = std::min<std::int64_t>(q.r, u - 1);
        cost += std::max<std::int64_t>(hi - lo + 1, 1);
    }
    if (cost > 20 * ten_million) {
        return too_slow();
    }
    return expected(rangexor_oracle::answers(*parsed.instance, planes_of(program)));
}

// ---- quadrant-split

bool is_b(std::string_view program) { return program == "quadsplit-b"; }

quadsplit_instances::reader quad_reader(std::string_view program)
{
    return program == "quadsplit-a" ? quadsplit_instances::reader::stops_at_odd_n : quadsplit_instances::reader::reads_all;
}

verdict judge_quadrant(std::string_view program, std::string_view text)
{
    const auto parsed = quadsplit_instances::parse(text, quad_reader(program));
    if (!parsed.instance) {
        return refused(parsed.why);
    }
    const auto& points = *parsed.instance;
    if (is_b(program) && !quadsplit_instances::within_b_bounds(points)) {
        return {verdict_kind::unjudged, "a first value below 0 or a second value above 1000000000: quadsplit-b's "
                                        "answer is not the quadrant count there"};
    }
    if (points.size() > 100) {
        return too_slow();
    }
    return expected(program == "quadsplit-a" ? quadsplit_oracle::expected_a(points)
                                             : quadsplit_oracle::expected_floor_half(points));
}

// ---- window-sum

window_instances::reader window_reader(std::string_view program)
{
    return program == "minwindow" ? window_instances::reader::minwindow : window_instances::reader::window_sum;
}

verdict judge_window(std::string_view program, std::string_view text)
{
    const auto parsed = window_instances::parse(text, window_reader(program));
    if (!parsed.instance) {
        return refused(parsed.why);
    }
    if (parsed.instance->values.size() > 2000) {
        return too_slow();
    }
    if (program == "minwindow") {
        // The parse has refused every instance on which minwindow's 64-bit arithmetic is
        // not exact (the window tests hold that rule to the oracle's), so this one has an
        // answer.
        const window_oracle::verdict v = window_oracle::min_window_by_candidates(*parsed.instance);
        return expected(std::to_string(static_cast<std::int64_t>(v.answer)) + "\n");
    }
    return expected(std::to_string(window_oracle::window_sum_family(*parsed.instance)) + "\n");
}

// ---- the single-program rooms

verdict judge_tube(std::string_view, std::string_view text)
{
    const auto parsed = tube_instances::parse(text);
    return parsed.instance ? verdict{verdict_kind::check_moves, ""} : refused(parsed.why);
}

verdict judge_ring(std::string_view, std::string_view text)
{
    const auto parsed = ring_instances::parse(text);
    if (!parsed.instance) {
        return refused(parsed.why);
    }
    const auto& in = *parsed.instance;
    if (std::max<std::int64_t>(in.n, 1) * static_cast<std::int64_t>(in.query.size()) > 2 * ten_million) {
        return too_slow();
    }
    return expected(ring_oracle::answer(in));
}

verdict judge_min_subsets(std::string_view, std::string_view text)
{
    const auto parsed = min_subsets_instances::parse(text);
    if (!parsed.instance) {
        return refused(parsed.why);
    }
    const std::int32_t n = parsed.instance->n;
    if (n < min_subsets_oracle::first_stored_n) {
        return expected(min_subsets_oracle::output(n));
    }
    for (const auto& stored : min_subsets_oracle::large_outputs()) {
        if (stored.n == n) {   // written by the plain loop; the slow test re-derives them
            return expected(stored.output);
        }
    }
    return too_slow();
}

verdict judge_stamp(std::string_view, std::string_view text)
{
    const auto parsed = stamp_instances::parse(text);
    return parsed.instance ? expected(stamp_oracle::answer(*parsed.instance)) : refused(parsed.why);
}

// ---- one table of hooks per problem

struct hooks {
    std::string (*generate)(std::string_view program, support::rng& g, dims size, std::size_t shape);
    dims (*pick)(support::rng& g, dims limit);
    verdict (*judge)(std::string_view program, std::string_view text);
    bool (*smaller)(std::string_view program, std::size_t shape, std::string_view text, const candidate_visit& visit);
    const std::vector<shape_info>& (*shapes)();
};

template <class Shape>
Shape shape_of(std::size_t index) { return static_cast<Shape>(index); }

const hooks range_xor_hooks = {
    [](std::string_view, support::rng& g, dims size, std::size_t s) {
        return rangexor_instances::render(rangexor_instances::make(g, size, shape_of<rangexor_instances::shape>(s)));
    },
    rangexor_instances::pick_dims,
    judge_range_xor,
    [](std::string_view program, std::size_t s, std::string_view text, const candidate_visit& visit) {
        const auto shape = shape_of<rangexor_instances::shape>(s);
        return visit_smaller(
            rangexor_instances::parse(text, planes_of(program)), ROOM_SMALLER(rangexor_instances),
            [&](const rangexor_instances::instance& c) { return rangexor_instances::keeps(c, shape); },
            rangexor_instances::render, visit);
    },
    rangexor_instances::shapes,
};

const hooks quadrant_hooks = {
    [](std::string_view program, support::rng& g, dims size, std::size_t s) {
        return quadsplit_instances::render(
            quadsplit_instances::make(g, size.first, shape_of<quadsplit_instances::shape>(s), is_b(program)));
    },
    [](support::rng& g, dims limit) { return dims{quadsplit_instances::pick_count(g, limit.first), 0}; },
    judge_quadrant,
    [](std::string_view program, std::size_t s, std::string_view text, const candidate_visit& visit) {
        const auto shape = shape_of<quadsplit_instances::shape>(s);
        return visit_smaller(
            quadsplit_instances::parse(text, quad_reader(program)), ROOM_SMALLER(quadsplit_instances),
            [&](const quadsplit_instances::instance& c) {
                return quadsplit_instances::keeps(c, shape) && (!is_b(program) || quadsplit_instances::within_b_bounds(c));
            },
            quadsplit_instances::render, visit);
    },
    quadsplit_instances::shapes,
};

const hooks window_hooks = {
    [](std::string_view program, support::rng& g, dims size, std::size_t s) {
        const auto shape = shape_of<window_instances::shape>(s);
        window_instances::instance in = window_instances::make(g, size.first, shape, program == "minwindow");
        // The huge shape also makes instances minwindow refuses; instance-gen keeps to the
        // ones it answers, cutting values from the end until its arithmetic is exact.
        if (program == "minwindow") {
            window_instances::cut_to_exact(in);
        }
        return window_instances::render(in);
    },
    [](support::rng& g, dims limit) { return dims{window_instances::pick_count(g, limit.first), 0}; },
    judge_window,
    [](std::string_view program, std::size_t s, std::string_view text, const candidate_visit& visit) {
        const auto shape = shape_of<window_instances::shape>(s);
        const bool wide = program == "minwindow";
        return visit_smaller(
            window_instances::parse(text, window_reader(program)), ROOM_SMALLER(window_instances),
            [&](const window_instances::instance& c) {
                return window_instances::keeps(c, shape) &&
                       (wide ? window_instances::minwindow_exact(c) : window_instances::fits32(c));
            },
            window_instances::render, visit);
    },
    window_instances::shapes,
};

const hooks tube_hooks = {
    [](std::string_view, support::rng& g, dims size, std::size_t s) {
        return tube_instances::render(tube_instances::make(g, size.first, shape_of<tube_instances::shape>(s)));
    },
    [](support::rng& g, dims limit) { return dims{tube_instances::pick_count(g, limit.first), 0}; },
    judge_tube,
    [](std::string_view, std::size_t, std::string_view text, const candidate_visit& visit) {
        return visit_smaller(tube_instances::parse(text), ROOM_SMALLER(tube_instances), any_instance, tube_instances::render,
                             visit);
    },
    tube_instances::shapes,
};

const hooks ring_hooks = {
    [](std::string_view, support::rng& g, dims size, std::size_t s) {
        return ring_instances::render(ring_instances::make(g, size, shape_of<ring_instances::shape>(s)));
    },
    ring_instances::pick_dims,
    judge_ring,
    [](std::string_view, std::size_t, std::string_view text, const candidate_visit& visit) {
        return visit_smaller(ring_instances::parse(text), ROOM_SMALLER(ring_instances), any_instance, ring_instances::render,
                             visit);
    },
    ring_instances::shapes,
};

const hooks min_subsets_hooks = {
    [](std::string_view, support::rng&, dims size, std::size_t) {
        return min_subsets_instances::render(min_subsets_instances::make(size.first));
    },
    [](support::rng& g, dims limit) { return dims{g.uniform(0, std::clamp<std::int64_t>(limit.first, 0, 26)), 0}; },
    judge_min_subsets,
    [](std::string_view, std::size_t, std::string_view text, const candidate_visit& visit) {
        return visit_smaller(min_subsets_instances::parse(text), ROOM_SMALLER(min_subsets_instances), any_instance, min_subsets_instances::render,
                             visit);
    },
    min_subsets_instances::shapes,
};

const hooks stamp_hooks = {
    [](std::string_view, support::rng& g, dims size, std::size_t s) {
        return stamp_instances::render(stamp_instances::make(g, size, shape_of<stamp_instances::shape>(s)));
    },
    stamp_instances::pick_dims,
    judge_stamp,
    [](std::string_view, std::size_t, std::string_view text, const candidate_visit& visit) {
        return visit_smaller(stamp_instances::parse(text), ROOM_SMALLER(stamp_instances), any_instance, stamp_instances::render,
                             visit);
    },
    stamp_instances::shapes,
};

const hooks& hooks_of(const problem_info& p)
{
    static const std::map<std::string_view, const hooks*> table = {
        {"range-xor", &range_xor_hooks}, {"quadrant-split", &quadrant_hooks}, {"window-sum", &window_hooks},
        {"tube-sort", &tube_hooks},      {"ring-walk", &ring_hooks},          {"min-subsets", &min_subsets_hooks},
        {"stamp-cover", &stamp_hooks},
    };
    return *table.at(p.name);
}

// The program a problem as a whole is read as: every program of it accepts its instances.
std::string_view reader_of(const target& t) { return t.program ? t.program->name : t.problem->programs.front(); }

// ---- where programs agree

bool holds_always_15(std::string_view text) { return rangexor_instances::parse(text, 15).instance.has_value(); }
bool holds_always_17(std::string_view text) { return rangexor_instances::parse(text, 17).instance.has_value(); }

bool holds_narrow(std::string_view text)
{
    const auto parsed = rangexor_instances::parse(text, 17);
    return parsed.instance && rangexor_instances::keeps(*parsed.instance, rangexor_instances::shape::narrow);
}

bool holds_quad_even(std::string_view text)
{
    const auto parsed = quadsplit_instances::parse(text, quadsplit_instances::reader::reads_all);
    return parsed.instance && quadsplit_instances::keeps(*parsed.instance, quadsplit_instances::shape::even);
}

bool holds_quad_bounds(std::string_view text)
{
    const auto parsed = quadsplit_instances::parse(text, quadsplit_instances::reader::reads_all);
    return parsed.instance && quadsplit_instances::within_b_bounds(*parsed.instance);
}

bool holds_window_shared(std::string_view text)
{
    const auto parsed = window_instances::parse(text, window_instances::reader::window_sum);
    return parsed.instance && window_instances::in_shared_domain(*parsed.instance);
}

}  // namespace

const std::vector<problem_info>& problem_list()
{
    static const std::vector<problem_info> list = {
        {"range-xor", "range sums of (a_p XOR p) under range assignment, AND, OR and XOR",
         {"rangexor-a", "rangexor-b", "rangexor-c", "rangexor-d", "rangexor-e"},
         "N[,Q]: n values and q queries (Q = N when left out)", {10, 10}, {(1 << 20) - 2, 4 * 1000000}, true,
         {300, 40}},
        {"quadrant-split", "half-size subsets cut out by a closed lower-left quadrant",
         {"quadsplit-a", "quadsplit-b", "quadsplit-c"}, "N: n points", {8, 0}, {ten_million, 0}, false, {36, 0}},
        {"window-sum", "smallest sum of values a window of W consecutive integers covers",
         {"minwindow", "window-sum"}, "N: n values", {8, 0}, {ten_million, 0}, false, {60, 0}},
        {"tube-sort", "moves that sort two-ball tubes by colour through one empty tube", {"tube-sort"},
         "N: n tubes (and colours)", {6, 0}, {ten_million, 0}, false, {40, 0}},
        {"ring-walk", "whether every adjacent pair of a word is a forward step of a ring", {"ring-walk"},
         "N[,Q]: a ring of N characters and a query of Q (Q = N when left out; each at least 1)", {8, 8},
         {ten_million, ten_million}, true, {12, 10}},
        {"min-subsets", "smallest subsets of 1..n that pass a doubling test", {"min-subsets"}, "N: n itself",
         {8, 0}, {26, 0}, false, {26, 0}},
        {"stamp-cover", "whether cross and diagonal stamps can cover a grid's marked cells", {"stamp-cover"},
         "N[,M]: N rows and M columns (M = N when left out; each 1 .. 1008)", {5, 5},
         {stamp_instances::max_side, stamp_instances::max_side}, true, {7, 7}},
    };
    return list;
}

const std::vector<program_info>& program_list()
{
    static const std::vector<program_info> list = {
        {"rangexor-a", "any instance: values and operands over all 32 bits (15 bit planes kept)"},
        {"rangexor-b", "any instance: values and operands over all 32 bits (15 bit planes kept)"},
        {"rangexor-c", "any instance: values and operands over all 32 bits (17 bit planes kept)"},
        {"rangexor-d", "any instance: values and operands over all 32 bits (17 bit planes kept)"},
        {"rangexor-e", "any instance: values and operands over all 32 bits (15 bit planes kept)"},
        {"quadsplit-a", "any signed 32-bit coordinates and any n (an odd n prints 0)"},
        {"quadsplit-b", "first values >= 0 and second values <= 1000000000, where its answer is the quadrant count"},
        {"quadsplit-c", "any signed 32-bit coordinates; at most 3000 points (its cost is cubic)", 3000},
        {"minwindow",
         "any signed 64-bit values on which its 64-bit arithmetic is exact (it refuses the others), L and W "
         "over all 32 bits; values beyond 2^32 in size come from the huge shape"},
        {"window-sum", "values, L and W within signed 32 bits"},
        {"tube-sort", "any puzzle: colours 1 .. n, each on exactly two balls"},
        {"ring-walk", "any instance: n at most the ring's length, any bytes but blanks in the words"},
        {"min-subsets", "n in 0 .. 26"},
        {"stamp-cover", "grids of up to 1008 x 1008 cells, any non-blank marks, and n <= 0 or m <= 0"},
    };
    return list;
}

const std::vector<agreement>& agreements()
{
    static const std::vector<agreement> list = {
        {{"rangexor-a", "rangexor-b", "rangexor-e"}, "every instance (15 bit planes, another update form)", "",
         holds_always_15},
        {{"rangexor-c", "rangexor-d"}, "every instance (one program built twice)", "", holds_always_17},
        {{"rangexor-a", "rangexor-b", "rangexor-c", "rangexor-d", "rangexor-e"},
         "values and operands in [0, 2^15) and n <= 32766 (no bit at or above 15 anywhere)", "narrow", holds_narrow},
        {{"quadsplit-a", "quadsplit-b", "quadsplit-c"},
         "even n, first values >= 0 and second values <= 1000000000", "even", holds_quad_even},
        {{"quadsplit-b", "quadsplit-c"}, "first values >= 0 and second values <= 1000000000, any n", "",
         holds_quad_bounds},
        {{"minwindow", "window-sum"}, "distinct values >= 1 within 32 bits, and 1 <= W <= L", "agree",
         holds_window_shared},
    };
    return list;
}

const problem_info& problem_of(const program_info& p)
{
    for (const problem_info& q : problem_list()) {
        if (std::find(q.programs.begin(), q.programs.end(), p.name) != q.programs.end()) {
            return q;
        }
    }
    return problem_list().front();   // every program is one problem's
}

std::optional<target> find(std::string_view name)
{
    for (const program_info& p : program_list()) {
        if (p.name == name) {
            return target{&problem_of(p), &p};
        }
    }
    for (const problem_info& q : problem_list()) {
        if (q.name == name) {
            return target{&q, nullptr};
        }
    }
    return std::nullopt;
}

const std::vector<shape_info>& shapes(const problem_info& p) { return hooks_of(p).shapes(); }

std::optional<std::size_t> shape_index(const problem_info& p, std::string_view name)
{
    const auto& list = shapes(p);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

dims largest(const target& t)
{
    dims d = t.problem->largest;
    if (t.program && t.program->largest > 0) {
        d.first = std::min(d.first, t.program->largest);
    }
    return d;
}

std::string generate(const target& t, support::rng& g, dims size, std::size_t shape)
{
    return hooks_of(*t.problem).generate(reader_of(t), g, size, shape);
}

std::string generate(const target& t, std::uint64_t seed, dims size, std::size_t shape)
{
    support::rng g(seed);
    return generate(t, g, size, shape);
}

dims pick_size(const target& t, support::rng& g, dims limit) { return hooks_of(*t.problem).pick(g, limit); }

verdict judge(const program_info& p, std::string_view input) { return hooks_of(problem_of(p)).judge(p.name, input); }

bool smaller(const target& t, std::size_t shape, std::string_view input, const candidate_visit& visit)
{
    return hooks_of(*t.problem).smaller(reader_of(t), shape, input, visit);
}

std::optional<std::string> judged_fault(const verdict& v, std::string_view input, int status, std::string_view out)
{
    switch (v.kind) {
    case verdict_kind::refused:
        if (status != 1) {
            return "answered an input the judge refuses (" + v.text + ")";
        }
        return std::nullopt;
    case verdict_kind::expected:
        if (status != 0) {
            return "refused an instance the judge answers with \"" + shown(v.text) + "\"";
        }
        if (out != v.text) {
            return "the answer is not the oracle's, \"" + shown(v.text) + "\"";
        }
        return std::nullopt;
    case verdict_kind::check_moves:
        if (status != 0) {
            return "refused a well-formed puzzle";
        }
        if (const tube_check::verdict c = check_moves(input, out); !c.valid) {
            return "the moves do not sort the puzzle: " + c.reason;
        }
        return std::nullopt;
    case verdict_kind::unjudged:
        if (status != 0) {
            return "refused a well-formed instance (not judged: " + v.text + ")";
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Bytes as a C string literal body, cut after `limit` bytes.
std::string shown(std::string_view text, std::size_t limit)
{
    std::string s;
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            s += "\\n";
        } else if (c == '\\' || c == '"') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            s += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            s += "\\x";
            s += hex[c >> 4];
            s += hex[c & 15];
        }
    }
    if (text.size() > limit) {
        s += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return s;
}

tube_check::verdict check_moves(std::string_view puzzle, std::string_view answer)
{
    std::istringstream p{std::string(puzzle)};
    std::istringstream a{std::string(answer)};
    return tube_check::check(p, a);
}

}  // namespace problems
