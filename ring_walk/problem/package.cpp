#include "ring_walk/problem/package.hpp"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "ring_walk/problem/instances.hpp"
#include "ring_walk/problem/oracle.hpp"
#include "ring_walk/problem/statement.hpp"

namespace ring_package {

namespace {

using problems::dims;

// The bytes of the statement's words: printable ASCII, no blank.
constexpr std::string_view word_characters = "!-~";

// The oracle tries every step of the ring for every pair of the query; past this many
// tries it would be too slow.
constexpr std::int64_t oracle_budget = 20000000;

struct room : problems::one_program_code<ring_instances::instance, ring_instances::shape_table, ring_instances::parse,
                                        ring_instances::render, ring_instances::smaller> {
    static problems::verdict judge(const instance& in, const problems::no_facts&)
    {
        const std::int64_t tries = std::max<std::int64_t>(in.n, 1) * static_cast<std::int64_t>(in.query.size());
        return problems::oracle_within(tries, oracle_budget, [&] { return ring_oracle::answer(in); });
    }
    static instance make(support::rng& g, dims size, shape s, const problems::no_facts&)
    {
        return ring_instances::make(g, size, s);
    }
    static dims pick_size(support::rng& g, dims limit) { return ring_instances::pick_dims(g, limit); }
    // Into the statement's limits (the package's declaration below): at least one step
    // counts, and the words are printable ASCII. n <= 0 and other bytes (NUL, controls,
    // bytes above 127) are the program's edges; each such byte becomes one of the 94
    // printable ones, by its value.
    static void to_statement(instance& in, const problems::no_facts&)
    {
        in.n = std::max<std::int64_t>(in.n, 1);
        for (std::string* word : {&in.ring, &in.query}) {
            for (char& c : *word) {
                const auto b = static_cast<unsigned char>(c);
                if (!problems::allows(word_characters, b)) {
                    c = static_cast<char>('!' + b % 94);
                }
            }
        }
    }
    static instance make_large(support::rng& g, dims size, problems::domain, const problems::no_facts&)
    {
        return ring_instances::make(g, size, ring_instances::shape::forward);
    }
};

// The room's optional hooks, each its function or no_hook (toolkit/package.hpp).
constexpr problems::room_hooks<room> hooks{.to_statement = room::to_statement,
                                            .make_large = room::make_large,
                                            .all = problems::no_hook,
                                            .statement_fault = ring_statement::fault};

}  // namespace

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>({
        .problem = {.name = "ring-walk",
                    .solves = "whether every adjacent pair of a word is a forward step of a ring",
                    .size = "N[,Q]: a ring of N characters and a query of Q (Q = N when left out; each at least 1)",
                    .usual = {8, 8}, .largest = {10000000, 10000000}, .two_sizes = true, .random_limit = {12, 10}},
        .programs = {{.info = {.name = "ring-walk",
                               .domain = "any instance: n at most the ring's length, any bytes but blanks in the words"},
                      .facts = {}}},
        .agreements = {},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        .recipe = {.program = "ring-walk",
                   .small = {{.shape = "mixed", .size = {1, 1}}, {.shape = "one-char", .size = {1, 1}},
                             {.shape = "repeats", .size = {2, 5}}, {.shape = "high-bytes", .size = {3, 8}},
                             {.shape = "mixed", .size = {8, 8}}, {.shape = "forward", .size = {100, 100}}},
                   .full = {1000000, 1000000},
                   .full_for_shape = {{.shape = "one-char", .size = {1000000, 1}}},
                   .extremes = {{.shape = "forward", .size = {1000000, 1}}, {.shape = "repeats", .size = {1, 1000000}}}},
        // A contestant's statement: at least one step counts, and no more than the ring
        // has; the words' lengths up to the full size of the stress runs, their
        // characters printable ASCII.
        .statement = {.limits = {{.name = "n", .lower = 1, .upper = 1000000, .counts = "steps of the ring that count",
                                  .upper_is = "|s|"},
                                 {.name = "|s|", .lower = 1, .upper = 1000000, .counts = "the ring word's characters"},
                                 {.name = "|t|", .lower = 1, .upper = 1000000, .counts = "the query word's characters"},
                                 {.name = "the characters of s and t", .counts = "printable ASCII, no blank",
                                  .characters = word_characters}},
                      .program_adds = "n ≤ 0; any bytes but blanks in the words",
                      .full = {1000000, 1000000}},
        .hooks = hooks,
        // The problem as its package names it; the uuid is fixed for good.
        .contest = {.title = "Ring walk", .uuid = "f1e98a67-0504-40c8-ac8b-898f2a46644a"},
        // The solutions solver-judge's limits are set with, beside the judged program.
        .judging = {.accepted = {{.name = "accepted-plain-ring-walk"}},
                    .time_out = {{.name = "slow-ring-walk-scan"}},
                    .memory_mib = 256},
    });
    return p;
}

}  // namespace ring_package
