// The registry of the suite's problems: the list of the problem packages (each room's
// problem/package.cpp; what a package holds is in package.hpp) and the generic plumbing
// over them, which is all the tools see:
//  - find: what a name given to the tools stands for, a program or a problem;
//  - generate: one instance of a problem or of one program's domain, from a seed;
//  - judge: what a program must do with a text, from the problem's definition: refuse
//    it (status 1), print exactly this (the brute-force oracle), accept any answer its
//    answer checker accepts, or no verdict on the answer (the oracle would be too slow,
//    or the program's answer is not the problem's there);
//  - smaller: the smaller instances a shrinker tries, inside the same domain;
//  - agreements: the programs that must print the same, and where.
// GTest-free: instance-gen, solver-stress, fuzz-replay and the tests share it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/package.hpp"
#include "toolkit/rng.hpp"

namespace problems {

// The packages, in the suite's order.
const std::vector<const package*>& packages();
// The folder of the room that holds a package ("range_xor").
std::string_view room_folder(const package& p);

const std::vector<problem_info>& problem_list();
const std::vector<program_info>& program_list();
const std::vector<agreement>& agreements();

// What a name given to the tools stands for: a program (its own domain) or a problem
// (every program of it accepts the instances). A name that is both (a problem with one
// program, or one named after one of its programs) is the program, whose domain is also
// its problem's.
struct target {
    const problem_info* problem = nullptr;
    const program_info* program = nullptr;   // null: the problem as a whole
    std::string_view name() const { return program ? program->name : problem->name; }
};

std::optional<target> find(std::string_view name);
// The problem whose programs hold `p`.
const problem_info& problem_of(const program_info& p);
// The program a target is read as: its program, or its problem's first, whose reader
// accepts every instance of the problem.
const program_info& read_as(const target& t);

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
bool smaller(const target& t, std::size_t shape, std::string_view input, const candidate_visit& visit);

// What is wrong with a run that ended with `status` and printed `out` on `input`, by
// the judge's verdict v: an input it refuses must end with status 1; any other must end
// with status 0 and, where the verdict says, print the oracle's answer (or an answer
// that the program's answer checker accepts). Nothing when the run is right. (Standard
// error is the caller's.)
std::optional<std::string> judged_fault(const verdict& v, std::string_view input, int status, std::string_view out);

// The statement domain (see package.hpp): its limits, rules and full size, generating in
// it (an instance of the program's domain brought into it), its smaller candidates, the
// large cases of a domain (the full size, or the target's largest when smaller, with
// extreme values), and every instance up to `limit` when there are at most `most`
// (empty otherwise).
const statement_info& statement(const problem_info& p);
// What solver-judge holds a candidate to: the solutions its limits come from, and the
// memory limit (package.hpp's judging_info).
const judging_info& judging(const problem_info& p);
// The statement's limits that hold for a target: the problem's, and a program's own where
// it narrows them (a problem as a whole: the problem's only). A quantity narrowed for the
// program appears twice; both hold.
std::vector<limit> limits_for(const target& t);
dims full_size(const target& t);
std::string generate(const target& t, std::uint64_t seed, dims size, std::size_t shape, domain d);
std::optional<std::string> into_statement(const target& t, std::string_view text);
bool smaller(const target& t, std::size_t shape, domain d, std::string_view input, const candidate_visit& visit);
std::string generate_large(const target& t, std::uint64_t seed, domain d);
std::vector<std::string> enumerate(const target& t, dims limit, domain d, std::size_t most);
// Why the text is not an input of the target in the domain: in the program domain, a text
// the target's program does not read as an instance; in the statement domain, one that
// breaks the exact layout the statement shows or one of limits_for(t). Nothing when it
// is an input.
std::optional<std::string> input_fault(const target& t, domain d, std::string_view text);

// Bytes as a C string literal body, cut after `limit` bytes: how reports quote a text.
std::string shown(std::string_view text, std::size_t limit = 600);

}  // namespace problems
