#include "tube_sort/problem/package.hpp"

#include <optional>
#include <string>

#include "tube_sort/problem/instances.hpp"
#include "tube_sort/problem/validator.hpp"
#include "tube_sort/problem/statement.hpp"
#include "tube_sort/tube_drawing.hpp"

namespace tube_package {

namespace {

using problems::dims;

// The puzzle and the moves read and replayed by the validator, with tube-check's rules
// but not its code (tests/validator_test.cpp holds tube-check to the same verdicts).
std::optional<std::string> sorts(std::string_view puzzle, std::string_view answer)
{
    const moves_verdict v = check_moves(puzzle, answer);
    return v.valid ? std::nullopt : std::optional<std::string>(v.reason);
}

std::int64_t moves(std::string_view puzzle, std::string_view answer) { return check_moves(puzzle, answer).moves; }

// A puzzle has many right answers: any move list that tube-check's rules accept is one,
// and some are longer than others.
// A report draws a wrong answer's tubes at its first impossible move (tube_drawing.hpp).
const problems::answer_checker moves_checker{"tube-check", "moves do not sort the puzzle", sorts, moves, "moves",
                                             tube_drawing::draw_answer};

struct room : problems::one_program_code<tube_instances::instance, tube_instances::shape_table, tube_instances::parse,
                                        tube_instances::render, tube_instances::smaller> {
    static problems::verdict judge(const instance&, const problems::no_facts&)
    {
        return {problems::verdict_kind::check_moves, "", &moves_checker};
    }
    static instance make(support::rng& g, dims size, shape s, const problems::no_facts&)
    {
        return tube_instances::make(g, size.first, s);
    }
    static dims pick_size(support::rng& g, dims limit) { return {tube_instances::pick_count(g, limit.first), 0}; }
};

// The room's optional hooks, each its function or no_hook (toolkit/package.hpp).
constexpr problems::room_hooks<room> hooks{.to_statement = problems::no_hook,
                                            .make_large = problems::no_hook,
                                            .all = problems::no_hook,
                                            .statement_fault = tube_statement::fault};

}  // namespace

moves_verdict check_moves(std::string_view puzzle, std::string_view answer)
{
    const auto read = tube_validator::validate(puzzle);
    if (!read.instance) {
        return {false, 0, "the puzzle is malformed: " + read.why};
    }
    const tube_validator::replayed r = tube_validator::replay(*read.instance, answer);
    return {!r.fault, r.moves, r.fault.value_or("")};
}

const problems::package& package()
{
    static const problems::package p = problems::room_package<room>({
        .problem = {.name = "tube-sort", .solves = "moves that sort two-ball tubes by colour through one empty tube",
                    .size = "N: n tubes (and colours)", .usual = {6, 0}, .largest = {10000000, 0},
                    .random_limit = {40, 0}},
        .programs = {{.info = {.name = "tube-sort",
                               .domain = "any puzzle: colours 1 .. n, each on exactly two balls",
                               .checker = &moves_checker},
                      .facts = {}}},
        .agreements = {},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        .recipe = {.program = "tube-sort",
                   .small = {{.shape = "dealt", .size = {0, 0}}, {.shape = "dealt", .size = {1, 0}},
                             {.shape = "loops", .size = {2, 0}}, {.shape = "directed", .size = {2, 0}},
                             {.shape = "one-chain", .size = {3, 0}}, {.shape = "alternating", .size = {4, 0}},
                             {.shape = "dealt", .size = {5, 0}}, {.shape = "short-cycles", .size = {30, 0}}},
                   .full = {200000, 0}},
        // The statement is the program's domain: colours 1 .. n, each on two balls; n up
        // to the full size of the stress runs.
        .statement = {.limits = {{.name = "n", .lower = 0, .upper = 200000, .counts = "tubes and colours"},
                                 {.name = "x, y", .lower = 1, .upper = 200000, .counts = "each tube's two colours",
                                  .upper_is = "n"}},
                      .rules = {"each colour on exactly two balls"},
                      .program_adds = "nothing: the same domain",
                      .full = {200000, 0}},
        .hooks = hooks,
        // The problem as its package names it; the uuid is fixed for good.
        .contest = {.title = "Tube sort", .uuid = "c90920f1-84a1-4ea6-a6de-465bb4159436"},
        // The solutions solver-judge's limits are set with, beside the judged program.
        .judging = {.accepted = {{.name = "accepted-tube-walk"}},
                    .time_out = {{.name = "slow-tube-walk-scan"}},
                    .memory_mib = 256},
    });
    return p;
}

}  // namespace tube_package
