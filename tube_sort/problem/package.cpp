#include "tube_sort/problem/package.hpp"

#include <optional>
#include <string>

#include "tube_sort/problem/instances.hpp"
#include "tube_sort/problem/validator.hpp"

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
const problems::answer_checker moves_checker{"tube-check", "moves do not sort the puzzle", sorts, moves, "moves"};

struct room : problems::one_program_code<tube_instances::instance, tube_instances::shape, tube_instances::parse,
                                        tube_instances::render, tube_instances::smaller> {
    static problems::verdict judge(const instance&, problems::no_facts)
    {
        return {problems::verdict_kind::check_moves, "", &moves_checker};
    }
    static instance make(support::rng& g, dims size, shape s, problems::no_facts)
    {
        return tube_instances::make(g, size.first, s);
    }
    static dims pick_size(support::rng& g, dims limit) { return {tube_instances::pick_count(g, limit.first), 0}; }
    static constexpr dims full = {200000, 0};
};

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
    static const problems::package p = problems::room_package<room>(
        {"tube-sort", "moves that sort two-ball tubes by colour through one empty tube", {}, "N: n tubes (and colours)",
         {6, 0}, {10000000, 0}, false, {40, 0}},
        {{{"tube-sort", "any puzzle: colours 1 .. n, each on exactly two balls", 0, false, &moves_checker}, {}}},
        tube_instances::shapes(), {},
        // The test recipe of solver-judge and instance-gen --testdata (toolkit/package.hpp):
        // the full size is the benchmarks' size, where a solution's cost shows.
        {"tube-sort",
         {{"dealt", {0, 0}},
          {"dealt", {1, 0}},
          {"loops", {2, 0}},
          {"directed", {2, 0}},
          {"one-chain", {3, 0}},
          {"alternating", {4, 0}},
          {"dealt", {5, 0}},
          {"short-cycles", {30, 0}}},
         {200000, 0},
         {},
         {},
         {}});
    return p;
}

}  // namespace tube_package
