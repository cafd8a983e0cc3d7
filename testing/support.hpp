// Test support shared by every room.
//
//  - run(program, input) (run.hpp): runs a built program on the given standard input
//    and captures its standard output, standard error and exit status.
//  - rng: a seeded PRNG whose sequence is the same on every platform and library,
//    so a seed printed by a failing test reproduces the instance anywhere.
//  - instance_report(seed, input): the text a failing randomized test prints.
//  - expect_golden / expect_rejected: exact-byte checks of answers and of the
//    one-line error report for bad input.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "run.hpp"

namespace support {

// splitmix64: tiny, fast, and fully specified, unlike the standard distributions.
class rng {
public:
    explicit rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform integer in [lo, hi], both inclusive.
    std::int64_t uniform(std::int64_t lo, std::int64_t hi);
    // True with probability num / den.
    bool chance(std::uint64_t num, std::uint64_t den);

    template <class T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(uniform(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

private:
    std::uint64_t state_;
};

// "seed 17, input:\n<input>" with very long inputs cut (the seed regenerates them).
std::string instance_report(std::uint64_t seed, std::string_view input);

// A well-formed run: status 0, nothing on standard error, exactly `expected` on standard output.
::testing::AssertionResult answers(std::string_view program, std::string_view input,
                                   std::string_view expected);

struct golden_case {
    const char* name;
    std::string input;
    std::string expected;
};

// Checks every case of a table with `answers`, naming the failing case.
void expect_golden(std::string_view program, const std::vector<golden_case>& cases);

// A rejected run: status 1, one line "<program>: ..." on standard error that contains
// `fragment`, and standard output equal to `out` (answers printed before the fault).
::testing::AssertionResult rejected(std::string_view program, std::string_view input,
                                    std::string_view fragment, std::string_view out = "");

struct bad_case {
    const char* name;
    std::string input;
    std::string fragment;   // a piece of the expected message
    std::string out = "";   // what stays printed
};

void expect_rejected(std::string_view program, const std::vector<bad_case>& cases);

}  // namespace support
