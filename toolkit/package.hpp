// What a problem package is: one problem's description as data (its name and sizes, its
// programs and what each keeps to, its shapes, the programs that agree and where) and its
// hooks on instance texts (generate, pick a size, judge, smaller). Each room's
// problem/package.cpp fills one in; the registry (problems.hpp) lists them and is all the
// tools see. room_package<Room> below turns a room's instance code (parse, make, keeps,
// render, smaller, its judge) into the hooks, so a room writes only what is its own.
// GTest-free.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/instance_kit.hpp"
#include "toolkit/rng.hpp"

namespace problems {

using instance_kit::dims;
using instance_kit::shape_info;

// Where a program's answers are more than one, whether an answer is one of them: nothing
// when it is, else the checker's reason.
struct answer_checker {
    std::string_view name;    // the rules it applies, named in reports ("<name>: <reason>")
    std::string_view fault;   // what a refused answer does wrong, after "the " / "the candidate's "
    std::optional<std::string> (*check)(std::string_view input, std::string_view answer) = nullptr;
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
    std::vector<std::string_view> programs;   // in the order of the suite (the registry fills it in)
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
    std::string_view shape;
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

// A package's hooks. `program` is the position of a program in the package's list (a
// problem as a whole is read as its first program, whose reader accepts its instances);
// `shape` the position of a shape in its list.
struct package_hooks {
    std::function<std::string(std::size_t program, support::rng& g, dims size, std::size_t shape)> generate;
    std::function<dims(support::rng& g, dims limit)> pick_size;
    std::function<verdict(std::size_t program, std::string_view text)> judge;
    std::function<bool(std::size_t program, std::size_t shape, std::string_view text, const candidate_visit& visit)>
        smaller;
};

// One generated test of a test recipe (seeds are not listed: secret test k is made with
// seed k).
struct recipe_case {
    std::string_view shape;
    dims size;
};

// The fixed test set that solver-judge runs and instance-gen --testdata writes
// (toolkit/recipe.hpp makes it): the room's examples that run on the program as sample
// tests (those scripts/examples.py runs on it; never one it refuses), then the small edge
// cases, every shape at the full size, and the full-size extremes.
struct test_recipe {
    std::string_view program;                    // the program a problem as a whole is judged by
    std::vector<recipe_case> small;              // small edge cases
    dims full;                                   // the full size: every shape is made at it
    // A smaller full size for a program (its cost), or for a shape whose instances are
    // smaller anyway (so that the test's name gives its real size).
    std::vector<std::pair<std::string_view, dims>> full_for;
    std::vector<recipe_case> extremes;           // full-size cases with extreme dimensions
    // (program, example stem): examples that run on a program outside its domain.
    std::vector<std::pair<std::string_view, std::string_view>> samples_not_for;
};

struct package {
    problem_info problem;
    std::vector<program_info> programs;
    std::vector<shape_info> shapes;   // the first is the default
    std::vector<agreement> agreements;
    package_hooks hooks;
    test_recipe recipe;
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

// What every room forwards from its instances.hpp unchanged: the instance type, the
// shapes enum, and how an instance is written and shrunk; and the type of its facts
// about each program.
template <class Program, class Instance, class Shape, std::string (*Render)(const Instance&),
          bool (*Smaller)(const Instance&, const emit<Instance>&)>
struct instance_code {
    using program = Program;
    using instance = Instance;
    using shape = Shape;
    static std::string render(const Instance& in) { return Render(in); }
    static bool smaller(const Instance& in, const emit<Instance>& e) { return Smaller(in, e); }
};

// For a room with one program, which needs no facts of its own: its texts are read one
// way, and every instance is in its domain (a shape only says how instances are made).
struct no_facts {};
template <class Instance, class Shape, instance_kit::parsed<Instance> (*Parse)(std::string_view),
          std::string (*Render)(const Instance&), bool (*Smaller)(const Instance&, const emit<Instance>&)>
struct one_program_code : instance_code<no_facts, Instance, Shape, Render, Smaller> {
    static instance_kit::parsed<Instance> parse(std::string_view text, no_facts) { return Parse(text); }
    static bool keeps(const Instance&, Shape, no_facts) { return true; }
};

// A room's package from its instance code. Room gives (most of it through
// instance_code or one_program_code), for its `instance`, its `shape` enum (in the order
// of `shapes`) and its `program` facts (one per program, in the order of `programs`):
//   static instance_kit::parsed<instance> parse(std::string_view text, const program&);
//   static instance make(support::rng&, dims size, shape, const program&);
//   static dims pick_size(support::rng&, dims limit);
//   static bool keeps(const instance&, shape, const program&);   // inside the program's
//                                                                 // domain and the shape's
//   static std::string render(const instance&);
//   static bool smaller(const instance&, const emit<instance>&);
//   static verdict judge(const instance&, const program&);       // of a well-formed text
template <class Room>
package room_package(problem_info problem, const std::vector<program_entry<typename Room::program>>& programs,
                     std::vector<shape_info> shapes, std::vector<agreement> agreements, test_recipe recipe = {})
{
    using instance = typename Room::instance;
    using shape = typename Room::shape;
    package p{std::move(problem), {}, std::move(shapes), std::move(agreements), {}, std::move(recipe)};
    std::vector<typename Room::program> facts;
    for (const auto& entry : programs) {
        p.programs.push_back(entry.info);
        facts.push_back(entry.facts);
    }
    p.hooks.generate = [facts](std::size_t program, support::rng& g, dims size, std::size_t s) {
        return Room::render(Room::make(g, size, static_cast<shape>(s), facts.at(program)));
    };
    p.hooks.pick_size = [](support::rng& g, dims limit) { return Room::pick_size(g, limit); };
    p.hooks.judge = [facts](std::size_t program, std::string_view text) {
        const auto& f = facts.at(program);
        const auto parsed = Room::parse(text, f);
        return parsed.instance ? Room::judge(*parsed.instance, f) : refused(parsed.why);
    };
    p.hooks.smaller = [facts](std::size_t program, std::size_t s, std::string_view text, const candidate_visit& visit) {
        const auto& f = facts.at(program);
        const auto parsed = Room::parse(text, f);
        return parsed.instance && Room::smaller(*parsed.instance, [&](const instance& c) {
                   return Room::keeps(c, static_cast<shape>(s), f) && visit(Room::render(c));
               });
    };
    return p;
}

}  // namespace problems
