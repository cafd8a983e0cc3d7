// The registry of the suite's problems: for each problem (one room) its programs, the
// domain each program's generated instances keep to, the named shapes of its generator,
// and hooks that work on instance texts:
//  - generate: one instance of a problem or of one program's domain, from a seed;
//  - judge: what a program must do with a text, from the problem's definition: refuse
//    it (status 1), print exactly this (the brute-force oracle), or no verdict on the
//    answer (the oracle would be too slow, or the program's answer is not the problem's
//    there); for tube-sort, check the moves with tube-check's rules;
//  - smaller: the smaller instances a shrinker tries, inside the same domain;
//  - agreements: the programs that must print the same, and where.
// GTest-free: instance-gen, solver-stress and the tests share it.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/instance_kit.hpp"
#include "toolkit/rng.hpp"
#include "tube_sort/tube_check.hpp"

namespace problems {

using instance_kit::dims;
using instance_kit::shape_info;

enum class verdict_kind {
    refused,       // not a well-formed instance for the program: it must exit 1
    expected,      // well-formed; the program must print exactly `text`
    unjudged,      // well-formed; `text` says why no answer is given
    check_moves,   // well-formed tube puzzle: any answer that tube-check accepts
};

struct verdict {
    verdict_kind kind = verdict_kind::refused;
    std::string text;   // refused: why; expected: the output; unjudged: why not
};

struct program_info {
    std::string_view name;      // "rangexor-a"
    std::string_view domain;    // what instance-gen keeps to for it
    std::int64_t largest = 0;   // largest main size instance-gen makes for it (0: the problem's)
};

struct problem_info {
    std::string_view name;                    // "range-xor"
    std::string_view solves;                  // one line
    std::vector<std::string_view> programs;   // in the order of the suite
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

const std::vector<problem_info>& problem_list();
const std::vector<program_info>& program_list();
const std::vector<agreement>& agreements();

// What a name given to the tools stands for: a program (its own domain) or a problem
// (every program of it accepts the instances). A name that is both (tube-sort,
// ring-walk, min-subsets, stamp-cover, window-sum) is the program, whose domain is also
// its problem's.
struct target {
    const problem_info* problem = nullptr;
    const program_info* program = nullptr;   // null: the problem as a whole
    std::string_view name() const { return program ? program->name : problem->name; }
};

std::optional<target> find(std::string_view name);
// The problem whose programs hold `p`.
const problem_info& problem_of(const program_info& p);

const std::vector<shape_info>& shapes(const problem_info& p);
std::optional<std::size_t> shape_index(const problem_info& p, std::string_view name);
// The largest main size instance-gen makes for the target.
dims largest(const target& t);

// One instance text of the target's domain, of the given shape and size.
std::string generate(const target& t, support::rng& g, dims size, std::size_t shape);
std::string generate(const target& t, std::uint64_t seed, dims size, std::size_t shape);

// A random size up to `limit` for one randomized case (edges such as 0 and 1 often).
dims pick_size(const target& t, support::rng& g, dims limit);

verdict judge(const program_info& p, std::string_view input);

// Smaller instance texts than `input` inside the target's domain and, when the shape
// narrows it, the shape's, largest cuts first, handed to visit one at a time (each made
// only when its turn comes) until visit returns true; returns whether it did. None when
// `input` is not an instance.
using candidate_visit = std::function<bool(const std::string& candidate)>;
bool smaller(const target& t, std::size_t shape, std::string_view input, const candidate_visit& visit);

// What is wrong with a run that ended with `status` and printed `out` on `input`, by
// the judge's verdict v: an input it refuses must end with status 1; any other must end
// with status 0 and, where the verdict says, print the oracle's answer (or moves that
// sort the puzzle). Nothing when the run is right. (Standard error is the caller's.)
std::optional<std::string> judged_fault(const verdict& v, std::string_view input, int status, std::string_view out);

// Bytes as a C string literal body, cut after `limit` bytes: how reports quote a text.
std::string shown(std::string_view text, std::size_t limit = 600);

// tube-sort answers: whether `answer` sorts `puzzle` (tube-check's rules).
tube_check::verdict check_moves(std::string_view puzzle, std::string_view answer);

}  // namespace problems
