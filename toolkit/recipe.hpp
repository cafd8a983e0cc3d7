// The fixed test set of each problem (its package's test_recipe, toolkit/package.hpp), which solver-judge runs a candidate on and
// instance-gen --testdata writes out as judge-ready data: the room's examples as sample
// tests, then generated secret tests from the problem's recipe — small edge cases,
// every shape at the full size, and full-size cases with extreme dimensions. Every
// generated test is one instance-gen command (program, shape, size, seed, domain), so the
// set is the same bytes on every machine. A set is of one domain (package.hpp): the
// statement domain's holds only inputs the statement promises (its samples are the
// examples that keep to it, its sizes at most the statement's full size); the program
// domain's is every example that runs on the program and the recipe's sizes as they are.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "toolkit/problems.hpp"

namespace problems {

// The problem's recipe, from its package.
const test_recipe& recipe(const problem_info& p);

// What is wrong with a package's recipe: a shape, program or example it names that the
// package does not have (one line each; none when it is sound). test_set refuses a
// recipe with an unknown shape, and the registry's test holds every recipe to this.
std::vector<std::string> recipe_faults(const package& p);

// An example input embedded from a room's examples/ folder.
struct example_input {
    std::string_view room;      // "range_xor"
    std::string_view stem;      // "rangexor.planes"
    std::string_view text;
    std::string_view desc;      // its .desc line
    std::string_view programs;  // " rangexor-a ... rangexor-e ": the programs it runs on
    std::string_view refused;   // " * " or " PROG ... ": those of them that refuse it
    // Whether the program takes the example as a sample test: it runs on it and does
    // not refuse it. (Which programs an example runs on is scripts/examples.py's rule,
    // which writes this table.)
    bool runs_on(std::string_view program) const;
};
const std::vector<example_input>& example_inputs();

enum class test_group { sample, small, full, extreme };

// One test of a program's set.
struct test_spec {
    std::string name;     // "sample/01-rangexor-ops", "secret/09-mixed-200000x200000"
    test_group group = test_group::sample;
    dims size;            // sample tests: as read from the example
    const example_input* example = nullptr;   // sample tests
    std::size_t shape = 0;                    // generated tests
    std::uint64_t seed = 0;
    domain from = domain::program;            // generated tests: the domain they are made in
    std::string file;   // a test of a data folder (tools/judge_data.hpp): its .in's path

    std::string folder() const { return name.substr(0, name.find('/')); }
    std::string base() const { return name.substr(name.find('/') + 1); }
};

// The target a name given to the judge stands for: a program as it is, a problem as its
// recipe's program.
target judged_program(const target& t);

// The tests of a program's set of the domain, in order (samples first).
std::vector<test_spec> test_set(const target& program, domain d);

// The instance of a test.
std::string test_input(const target& program, const test_spec& test);

// The size of a test as --size takes it ("200000,200000"; for samples the size read).
std::string size_text(const problem_info& p, dims d);

// The instance-gen command that makes a generated test.
std::string generator_command(const target& program, const test_spec& test);

// One line saying what the test hits: for a sample, the example and its description;
// for a generated test, its group, shape (and what the shape hits), size, seed and the
// command that reproduces it.
std::string describe(const target& program, const test_spec& test);

}  // namespace problems
