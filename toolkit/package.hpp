// What a problem package is: one problem's description as data (its name and sizes, its
// programs and what each keeps to, its shapes, the programs that agree and where, its
// test recipe, the statement's limits) and its hooks on instance texts (generate, pick a
// size, judge, smaller). Each room's problem/package.cpp declares one with
// room_package<Room>({.problem = ..., ...}) below, every part a named field that the
// compiler checks (an optional hook is given its function or no_hook, never left out);
// room_package turns the room's instance code (parse, make, keeps, render, smaller, its
// judge) into the hooks, so a room writes only what is its own. The registry
// (problems.hpp) lists the packages and is all the tools see.
// GTest-free.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "toolkit/instance_kit.hpp"
#include "toolkit/limits.hpp"
#include "toolkit/rng.hpp"

namespace problems {

using instance_kit::dims;
using instance_kit::shape_entry;
using instance_kit::shape_info;

// Where a program's answers are more than one, whether an answer is one of them: nothing
// when it is, else the checker's reason.
struct answer_checker {
    std::string_view name;    // the rules it applies, named in reports ("<name>: <reason>")
    std::string_view fault;   // what a refused answer does wrong, after "the " / "the candidate's "
    std::optional<std::string> (*check)(std::string_view input, std::string_view answer) = nullptr;
    // How long an accepted answer is, in `unit`s (tube-sort: its moves), where answers
    // may be longer than they need be; null where all are alike. solver-stress tells a
    // candidate whose answers are longer than the program's (a failure with --fewest).
    std::int64_t (*length)(std::string_view input, std::string_view answer) = nullptr;
    std::string_view unit;
    // The answer drawn on the input, for a report page (solver-judge --report): an HTML
    // fragment with the classes of toolkit/report_page/ (every text in it escaped), or
    // null where the problem draws none.
    std::string (*draw)(std::string_view input, std::string_view answer) = nullptr;
};

enum class verdict_kind {
    refused,       // not a well-formed instance for the program: it must exit 1
    expected,      // well-formed; the program must print exactly `text`
    unjudged,      // well-formed; `text` says why no answer is given
    check_moves,   // well-formed; any answer that the program's answer checker accepts
};

struct verdict {
    verdict_kind kind = verdict_kind::refused;
    std::string text;                        // refused: why; expected: the output; unjudged: why not
    const answer_checker* checker = nullptr;   // check_moves: the checker that holds the answer
};

inline verdict refused(std::string why) { return {verdict_kind::refused, std::move(why)}; }
inline verdict expected(std::string out) { return {verdict_kind::expected, std::move(out)}; }
inline verdict unjudged(std::string why) { return {verdict_kind::unjudged, std::move(why)}; }
inline verdict too_slow() { return unjudged("the oracle would be too slow here"); }

// The brute-force oracle's answer, when its cost on the instance is within the package's
// budget (beyond it the oracle would be too slow to judge with).
template <class Oracle>
verdict oracle_within(std::int64_t cost, std::int64_t budget, Oracle&& oracle)
{
    return cost > budget ? too_slow() : expected(oracle());
}

struct program_info {
    std::string_view name;      // "rangexor-a"
    std::string_view domain;    // what instance-gen keeps to for it
    std::int64_t largest = 0;   // largest main size instance-gen makes for it (0: the problem's)
    bool may_print_nothing = false;           // whether a well-formed instance may have an empty answer
    const answer_checker* checker = nullptr;  // null: its answer is one text, compared byte for byte
};

struct problem_info {
    std::string_view name;                    // "range-xor"
    std::string_view solves;                  // one line
    std::vector<std::string_view> programs = {};   // in the order of the suite (the registry fills it in)
    std::string_view size;                    // what --size K[,K2] counts
    dims usual;                               // the default size
    dims largest;                             // the largest size instance-gen makes
    bool two_sizes = false;                   // whether K2 means anything
    dims random_limit;                        // default size limit of randomized cases
};

// Programs that print the same on a domain, and the generator's shape that keeps to it
// (empty: every instance of the first program's domain).
struct agreement {
    std::vector<std::string_view> programs;
    std::string_view where;
    std::string_view shape = {};
    bool (*holds)(std::string_view text);   // whether a text is an instance of the domain
};

// Whether a read text is an instance of which `holds` is true: how an agreement's domain
// test is written, over the reader of one of its programs.
template <class Instance, class Holds>
bool holds_on(const instance_kit::parsed<Instance>& read, Holds&& holds)
{
    return read.instance && holds(*read.instance);
}

using candidate_visit = std::function<bool(const std::string& candidate)>;

// The two domains a problem's instances are drawn from. The statement domain is what a
// contestant's solution may assume from the problem's format and limits as the room's
// README states them (positions inside the array, counts of at least 1 where the format
// says so, values in their stated range, ...); the program domain is wider: every
// instance a program of the suite answers in its documented way, the edges where each
// answers in its own way (spare cells, W <= 0, odd n, ...) included.
enum class domain { statement, program };

// A problem's statement domain as data: its limits, the rules they do not say (such as
// each colour on exactly two balls), what the programs' domain adds beyond them, and the
// full size: the size of the large cases a stress run includes by default. The
// generator's statement domain (to_statement), the validators and the README's table of
// domains read the same limits.
struct statement_limits {
    std::vector<limit> limits;
    std::vector<std::string_view> rules = {};
    std::string_view program_adds;    // the edges of the programs' domain, in a few words
    dims full;
};

// A package's statement domain: its limits, and `what`, the limits in one line where the
// room narrows its programs' domain to them (empty: the statement domain is the same as
// the programs' domains).
struct statement_info : statement_limits {
    std::string what;
};

// A statement's limits in a line, for `program` (empty: those of every program), joined by "; ".
std::string limits_text(const statement_limits& s, std::string_view program = {});

// A package's hooks. `program` is the position of a program in the package's list (a
// problem as a whole is read as its first program, whose reader accepts its instances);
// `shape` the position of a shape in its list.
struct package_hooks {
    std::function<std::string(std::size_t program, support::rng& g, dims size, std::size_t shape)> generate;
    std::function<dims(support::rng& g, dims limit)> pick_size;
    std::function<verdict(std::size_t program, std::string_view text)> judge;
    std::function<bool(std::size_t program, std::size_t shape, std::string_view text, const candidate_visit& visit)>
        smaller;
    // The statement domain: an instance text of the program's domain brought into it
    // (nothing when the text is no instance); the smaller candidates within it; a large
    // instance (of the size given, extreme values) of either domain; and every instance up
    // to `limit` when there are at most `most` (none when there are more, or the room
    // cannot list them).
    std::function<std::optional<std::string>(std::size_t program, std::string_view text)> into_statement;
    std::function<bool(std::size_t program, std::size_t shape, domain d, std::string_view text,
                       const candidate_visit& visit)>
        smaller_in;
    std::function<std::string(std::size_t program, support::rng& g, dims size, domain d)> large;
    std::function<std::vector<std::string>(std::size_t program, dims limit, domain d, std::size_t most)> enumerate;
    // Validation: why a text is no instance of the program's domain (read as the program
    // reads it), or not an input as the statement shows it within `limits`; nothing when
    // it is one.
    std::function<std::optional<std::string>(std::size_t program, std::string_view text)> program_fault;
    std::function<std::optional<std::string>(std::string_view text, const std::vector<limit>& limits)> statement_fault;
};

// One generated test of a test recipe (seeds are not listed: secret test k is made with
// seed k).
struct recipe_case {
    std::string_view shape;
    dims size;
};

// A smaller full size for the program or shape `name`.
struct size_for {
    std::string_view name;
    dims size;
};

// An example that runs on a program outside its domain, so the program gets no sample
// test of it.
struct example_for {
    std::string_view program;
    std::string_view example;   // its stem: "quadsplit.negative"
};

// The fixed test set that solver-judge runs and instance-gen --testdata writes
// (toolkit/recipe.hpp makes it): the room's examples that run on the program as sample
// tests (those scripts/examples.py runs on it; never one it refuses), then the small edge
// cases, every shape at the full size, and the full-size extremes. A shape or program a
// recipe names that is not the package's is refused (recipe.hpp's recipe_faults).
struct test_recipe {
    std::string_view program;                    // the program a problem as a whole is judged by
    std::vector<recipe_case> small;              // small edge cases
    dims full;                                   // the full size: every shape is made at it
    // A smaller full size for a program (its cost), or for a shape whose instances are
    // smaller anyway (so that the test's name gives its real size).
    std::vector<size_for> full_for = {};
    std::vector<recipe_case> extremes = {};      // full-size cases with extreme dimensions
    std::vector<example_for> samples_not_for = {};
};

// What a problem package for a contest system (instance-gen --package) says of the problem
// beyond its data and its judging: its title and its fixed identity.
struct contest_info {
    std::string_view title;            // "Range XOR sums"
    std::string_view uuid;             // fixed: a new one only when the problem changes in substance
};

// A solution the judge's limits are calibrated with: a single source file of the room
// (solutions/reference/ or solutions/slow/), built beside the tools in
// libexec/solver-suite/, whose answers are those of the suite's programs `answers_as`
// (empty: the recipe's program), so it is run on their test sets only.
struct judge_solution {
    std::string_view name;                          // its program: "accepted-rangexor-lazy-trees"
    std::vector<std::string_view> answers_as = {};
};

// What solver-judge holds a candidate to by default (toolkit/time_limits.hpp): the time
// limit from the accepted solutions' CPU times (the judged suite program is always one of
// them, these beside it), checked against the solutions that must time out, and the
// memory limit, in MiB.
struct judging_info {
    std::vector<judge_solution> accepted;
    std::vector<judge_solution> time_out = {};
    std::int64_t memory_mib = 256;
};

struct package {
    problem_info problem;
    std::vector<program_info> programs;
    std::vector<shape_info> shapes;   // the first is the default
    std::vector<agreement> agreements;
    package_hooks hooks;
    test_recipe recipe;
    statement_info statement;
    contest_info contest;
    judging_info judging = {};
};

// One program of a room's package: what the tools show of it, and the room's own facts
// about it (which reader it uses, the planes it keeps, its oracle, ...).
template <class Facts>
struct program_entry {
    program_info info;
    Facts facts;
};

// A shrinker's emit: takes one candidate, returns true to end the walk.
template <class Instance>
using emit = std::function<bool(const Instance&)>;

// What every room forwards from its instances.hpp unchanged: the instance type, its
// table of shapes (whose rows give the shape enum and its names, toolkit/instance_kit.hpp),
// and how an instance is written and shrunk; and the type of its facts about each program.
template <class Program, class Instance, const auto& Shapes, std::string (*Render)(const Instance&),
          bool (*Smaller)(const Instance&, const emit<Instance>&)>
struct instance_code {
    using program = Program;
    using instance = Instance;
    using shape = std::remove_cvref_t<decltype(Shapes[0].value)>;
    static constexpr std::span<const shape_entry<shape>> shape_table{Shapes};
    static std::string render(const Instance& in) { return Render(in); }
    static bool smaller(const Instance& in, const emit<Instance>& e) { return Smaller(in, e); }
};

// For a room with one program, which needs no facts of its own: its texts are read one
// way, and every instance is in its domain (a shape only says how instances are made).
struct no_facts {};
template <class Instance, const auto& Shapes, instance_kit::parsed<Instance> (*Parse)(std::string_view),
          std::string (*Render)(const Instance&), bool (*Smaller)(const Instance&, const emit<Instance>&)>
struct one_program_code : instance_code<no_facts, Instance, Shapes, Render, Smaller> {
    using shape = typename instance_code<no_facts, Instance, Shapes, Render, Smaller>::shape;
    static instance_kit::parsed<Instance> parse(std::string_view text, const no_facts&) { return Parse(text); }
    static bool keeps(const Instance&, shape, const no_facts&) { return true; }
};

// What a room's code must give, for its `instance`, its `shape_table` (and the `shape`
// enum of its rows) and its `program` facts (most of it through instance_code or
// one_program_code):
//   parse(text, program)           the text read as the program reads it
//   make(rng, size, shape, program) an instance of the shape inside the program's domain
//   pick_size(rng, limit)          a random size for one randomized case
//   keeps(instance, shape, program) inside the program's domain and the shape's
//   render(instance), smaller(instance, emit)
//   judge(instance, program)       the verdict on a well-formed text
template <class Room>
concept room_code = requires(std::string_view text, const typename Room::program& f, support::rng& g, dims size,
                             typename Room::shape s, const typename Room::instance& in,
                             const emit<typename Room::instance>& e) {
    { Room::parse(text, f) } -> std::same_as<instance_kit::parsed<typename Room::instance>>;
    { Room::make(g, size, s, f) } -> std::same_as<typename Room::instance>;
    { Room::pick_size(g, size) } -> std::same_as<dims>;
    { Room::keeps(in, s, f) } -> std::same_as<bool>;
    { Room::render(in) } -> std::same_as<std::string>;
    { Room::smaller(in, e) } -> std::same_as<bool>;
    { Room::judge(in, f) } -> std::same_as<verdict>;
    { Room::shape_table } -> std::convertible_to<std::span<const shape_entry<typename Room::shape>>>;
};

// Said in place of a hook a room does not have.
struct no_hook_t {
    explicit constexpr no_hook_t() = default;
};
inline constexpr no_hook_t no_hook{};

// An optional hook of a room: its function, or no_hook. There is no default: a
// declaration that leaves a hook out does not compile, and neither does one that names a
// function that does not exist (a misspelt name) or one of another type.
template <class F>
class optional_hook {
public:
    constexpr optional_hook(F f) : f_(f) {}
    constexpr optional_hook(no_hook_t) {}
    optional_hook() = delete;
    optional_hook(std::nullptr_t) = delete;   // no_hook says it
    constexpr F get() const { return f_; }
    constexpr explicit operator bool() const { return f_ != nullptr; }

private:
    F f_ = nullptr;
};

// The optional hooks of a room, each named in its declaration with its function or
// no_hook:
//  - to_statement: an instance of the program's domain brought into the statement domain,
//    in place (no_hook: the statement domain is the programs' own);
//  - make_large: a large instance of the size given with extreme values, of either domain
//    (no_hook: the first shape at that size);
//  - all: every instance up to `limit` when there are at most `most`, else none (no_hook:
//    the domain is sampled, never listed);
//  - statement_fault: why a text is not an input as the statement shows it, held to the
//    limits given (problem/statement.hpp; no_hook: every instance of the domain is one).
template <class Room>
struct room_hooks {
    using instance = typename Room::instance;
    using program = typename Room::program;
    optional_hook<void (*)(instance&, const program&)> to_statement;
    optional_hook<instance (*)(support::rng&, dims size, domain, const program&)> make_large;
    optional_hook<std::vector<instance> (*)(dims limit, std::size_t most)> all;
    optional_hook<std::optional<std::string> (*)(std::string_view text, const std::vector<limit>& limits)>
        statement_fault;
};

// Called only where a room's test recipe names a shape that its table of shapes does not
// have: it is not constexpr, so the declaration does not compile, and the compiler's
// message names this function at the recipe's line. (Where the check cannot run at
// compile time, below, it throws std::logic_error when the package is made.)
[[noreturn]] void recipe_names_a_shape_the_room_does_not_have();

// Clang 14 destroys some temporaries twice when an immediate (consteval) constructor runs
// inside the braced initialisation of a package, so there the shape check is constexpr:
// it still runs at compile time where the package is a constant, and otherwise when the
// package is made, before any test runs.
#if defined(__clang__) && __clang_major__ < 15
#define SUITE_SHAPE_CHECK constexpr
#else
#define SUITE_SHAPE_CHECK consteval
#endif

// A shape's name in a room's test recipe, checked against the room's table of shapes when
// the package compiles.
template <class Room>
struct shape_name {
    std::string_view name;
    template <std::size_t N>
    SUITE_SHAPE_CHECK shape_name(const char (&text)[N]) : name(text, N - 1)
    {
        for (const auto& row : Room::shape_table) {
            if (row.name == name) {
                return;
            }
        }
        recipe_names_a_shape_the_room_does_not_have();
    }
};

// One generated test of a room's recipe, or a smaller full size for one of its shapes.
template <class Room>
struct shape_case {
    shape_name<Room> shape;
    dims size;
};

// A smaller full size for one program of the room.
struct program_size {
    std::string_view program;
    dims size;
};

// A room's test recipe as it declares it (test_recipe above says what each part is): its
// shapes checked by the compiler, its program names by the registry's test
// (recipe_faults in toolkit/recipe.hpp), its sizes too (within what instance-gen makes).
template <class Room>
struct room_recipe {
    std::string_view program;
    std::vector<shape_case<Room>> small;
    dims full;
    std::vector<program_size> full_for = {};
    std::vector<shape_case<Room>> full_for_shape = {};
    std::vector<shape_case<Room>> extremes = {};
    std::vector<example_for> samples_not_for = {};
};

template <class Room>
test_recipe package_recipe(const room_recipe<Room>& r)
{
    const auto cases = [](const std::vector<shape_case<Room>>& list) {
        std::vector<recipe_case> out;
        for (const auto& c : list) {
            out.push_back({c.shape.name, c.size});
        }
        return out;
    };
    test_recipe t{.program = r.program, .small = cases(r.small), .full = r.full, .full_for = {},
                  .extremes = cases(r.extremes), .samples_not_for = r.samples_not_for};
    for (const program_size& f : r.full_for) {
        t.full_for.push_back({f.program, f.size});
    }
    for (const auto& f : r.full_for_shape) {
        t.full_for.push_back({f.shape.name, f.size});
    }
    return t;
}

// A room's package as it declares it, every part by name: the problem, its programs with
// the room's facts about each (in the suite's order), the agreements, the test recipe,
// the statement's limits and the optional hooks. Its table of shapes (the first is the
// default) is given with its instance code (instance_code).
template <class Room>
struct room_declaration {
    problem_info problem;
    std::vector<program_entry<typename Room::program>> programs;
    std::vector<agreement> agreements;
    room_recipe<Room> recipe;
    statement_limits statement;
    room_hooks<Room> hooks;
    contest_info contest;
    judging_info judging;
};

// A room's package from its declaration and its instance code (room_code above).
template <room_code Room>
package room_package(room_declaration<Room> d)
{
    using instance = typename Room::instance;
    using shape = typename Room::shape;
    using program = typename Room::program;
    package p{std::move(d.problem), {}, {}, std::move(d.agreements), {}, package_recipe(d.recipe), {}, d.contest,
              std::move(d.judging)};
    std::vector<shape> shape_values;
    for (const auto& s : Room::shape_table) {
        p.shapes.push_back({s.name, s.what});
        shape_values.push_back(s.value);
    }
    static_cast<statement_limits&>(p.statement) = std::move(d.statement);
    if (d.hooks.to_statement) {
        p.statement.what = limits_text(p.statement);
    }
    std::vector<program> facts;
    for (const auto& entry : d.programs) {
        p.programs.push_back(entry.info);
        facts.push_back(entry.facts);
    }
    // A shape's position in the table names it; the table gives its value.
    const auto shape_at = [shape_values](std::size_t s) { return shape_values.at(s); };
    p.hooks.generate = [facts, shape_at](std::size_t program, support::rng& g, dims size, std::size_t s) {
        return Room::render(Room::make(g, size, shape_at(s), facts.at(program)));
    };
    p.hooks.pick_size = [](support::rng& g, dims limit) { return Room::pick_size(g, limit); };
    p.hooks.judge = [facts](std::size_t program, std::string_view text) {
        const auto& f = facts.at(program);
        const auto parsed = Room::parse(text, f);
        return parsed.instance ? Room::judge(*parsed.instance, f) : refused(parsed.why);
    };
    p.hooks.smaller = [facts, shape_at](std::size_t program, std::size_t s, std::string_view text,
                                        const candidate_visit& visit) {
        const auto& f = facts.at(program);
        const auto parsed = Room::parse(text, f);
        return parsed.instance && Room::smaller(*parsed.instance, [&](const instance& c) {
                   return Room::keeps(c, shape_at(s), f) && visit(Room::render(c));
               });
    };
    // Into the statement domain, where the room narrows it.
    const auto to_statement = d.hooks.to_statement.get();
    const auto into = [to_statement](instance& in, const program& f) {
        if (to_statement) {
            to_statement(in, f);
        }
    };
    p.hooks.into_statement = [facts, into](std::size_t program, std::string_view text) -> std::optional<std::string> {
        const auto& f = facts.at(program);
        auto parsed = Room::parse(text, f);
        if (!parsed.instance) {
            return std::nullopt;
        }
        into(*parsed.instance, f);
        return Room::render(*parsed.instance);
    };
    // The candidates of the statement domain: each brought into it and kept when it is
    // still in the program's domain and the shape's.
    p.hooks.smaller_in = [facts, into, shape_at](std::size_t program, std::size_t s, domain dom, std::string_view text,
                                                 const candidate_visit& visit) {
        const auto& f = facts.at(program);
        const auto parsed = Room::parse(text, f);
        return parsed.instance && Room::smaller(*parsed.instance, [&](const instance& c) {
                   if (dom == domain::program) {
                       return Room::keeps(c, shape_at(s), f) && visit(Room::render(c));
                   }
                   instance t = c;
                   into(t, f);
                   return Room::keeps(t, shape_at(s), f) && visit(Room::render(t));
               });
    };
    const auto make_large = d.hooks.make_large.get();
    p.hooks.large = [facts, into, make_large, shape_at](std::size_t program, support::rng& g, dims full, domain dom) {
        const auto& f = facts.at(program);
        instance in = make_large ? make_large(g, full, dom, f) : Room::make(g, full, shape_at(0), f);
        if (dom == domain::statement) {
            into(in, f);
        }
        return Room::render(in);
    };
    const auto all = d.hooks.all.get();
    p.hooks.enumerate = [facts, into, all](std::size_t program, dims limit, domain dom, std::size_t most) {
        std::vector<std::string> texts;
        if (all) {
            for (instance& in : all(limit, most)) {
                if (dom == domain::statement) {
                    into(in, facts.at(program));
                }
                texts.push_back(Room::render(in));
            }
        }
        return texts;
    };
    p.hooks.program_fault = [facts](std::size_t program, std::string_view text) -> std::optional<std::string> {
        auto parsed = Room::parse(text, facts.at(program));
        return parsed.instance ? std::nullopt : std::optional<std::string>(std::move(parsed.why));
    };
    if (const auto statement_fault = d.hooks.statement_fault.get()) {
        p.hooks.statement_fault = statement_fault;
    } else {
        p.hooks.statement_fault = [facts](std::string_view text, const std::vector<limit>&) {
            auto parsed = Room::parse(text, facts.at(0));
            return parsed.instance ? std::nullopt : std::optional<std::string>(std::move(parsed.why));
        };
    }
    return p;
}

}  // namespace problems
