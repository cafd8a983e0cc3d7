// Runs tube-sort on a puzzle and replays its answer with the judges' checker.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "tube_sort/problem/package.hpp"
#include "support.hpp"

namespace tube_replay {

struct solved {
    std::string out;
    tube_package::moves_verdict verdict;
};

// Status 0 and a quiet standard error are part of the answer being right.
inline ::testing::AssertionResult solves(const std::string& input, solved& result)
{
    const support::run_result r = support::run("tube-sort", input);
    if (r.status != 0 || !r.err.empty()) {
        return ::testing::AssertionFailure() << "status " << r.status << ", stderr: " << r.err;
    }
    result = {r.out, tube_package::check_moves(input, r.out)};
    if (!result.verdict.valid) {
        return ::testing::AssertionFailure() << "checker: " << result.verdict.reason << "\noutput:\n"
                                             << r.out.substr(0, 2000);
    }
    return ::testing::AssertionSuccess();
}

}  // namespace tube_replay
