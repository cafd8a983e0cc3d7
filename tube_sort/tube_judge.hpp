// tube-check's judging forms that a contest system runs: what is shared by its checker
// form (tube_check.cpp) and its output-validator form, which the problem package of
// tube-sort ships as a program of its own (problem/output_validator.cpp): the puzzle and
// the judge's answer read from files, every failure to judge one line on standard error.
#pragma once

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include <unistd.h>

#include "suite/input.hpp"
#include "tube_check.hpp"

namespace tube_judge {

// The name a failure to judge is reported under.
inline constexpr const char* tool = "tube-check";

// Thrown when a judge's form cannot judge: a file that cannot be read, a puzzle that is
// not one, a judge's answer that is not valid, a message that cannot be written.
struct cannot_judge {
    std::string what;
};

// Runs a judge's form, with every failure to judge as one line on standard error and
// `status`: a cannot_judge, a file that cannot be read (suite::read_error, the
// contestant's moves included) and storage that runs out.
template <class Judge>
int judging(int status, Judge&& judge)
{
    std::string why;
    try {
        return judge();
    } catch (const cannot_judge& e) {
        why = e.what;
    } catch (const suite::read_error& e) {
        why = e.what();
    } catch (const std::bad_alloc&) {
        why = "out of memory";
    }
    std::fprintf(stderr, "%s: cannot judge: %s\n", tool, why.c_str());
    return status;
}

// Files are read through suite::input_file, so that one that cannot be read says why.
inline void require_open(const suite::input_file& f, const char* path)
{
    if (!f.is_open()) {
        throw cannot_judge{std::string("cannot open ") + path + ": " + std::strerror(f.open_error())};
    }
}

inline tube_check::puzzle read_puzzle_file(const char* path)
{
    suite::input_file in(path);
    require_open(in, path);
    try {
        return tube_check::read_puzzle(in, std::string("the puzzle ") + path);
    } catch (const suite::read_error&) {
        throw;
    } catch (const suite::input_error& e) {
        throw cannot_judge{std::string("the puzzle is malformed: ") + e.what()};
    } catch (const std::bad_alloc&) {
        throw cannot_judge{"out of memory"};
    }
}

// The judge's own answer must sort the puzzle: otherwise the test data is at fault.
inline void check_judge_answer(const tube_check::puzzle& p, const char* path)
{
    suite::input_file in(path);
    require_open(in, path);
    const tube_check::verdict v = tube_check::check(p, in, std::string("the judge's answer ") + path);
    if (!v.valid) {
        throw cannot_judge{std::string("the judge's answer ") + path + " is not valid: " + v.reason};
    }
}

// tube-check --validator INPUT ANSWER FEEDBACK_DIR [ARG...] < OUTPUT
inline int validator(const char* input, const char* answer, const std::string& feedback_dir)
{
    constexpr int accepted = 42, wrong_answer = 43, failed = 1;
    return judging(failed, [&] {
        const tube_check::puzzle p = read_puzzle_file(input);
        check_judge_answer(p, answer);
        // Standard input through a reader that reports a failed read() (a folder, a closed
        // descriptor), which the synchronised std::cin would show as the end of input.
        suite::fd_reader standard_input(STDIN_FILENO);
        std::istream moves(&standard_input);
        const tube_check::verdict v = tube_check::check(p, moves, "standard input");
        const std::string message = v.valid ? "valid: " + std::to_string(v.moves) + " moves\n" : v.reason + "\n";
        const std::string path = feedback_dir + "/judgemessage.txt";
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) {
            throw cannot_judge{"cannot write " + path + ": " + std::strerror(errno)};
        }
        const bool written = std::fwrite(message.data(), 1, message.size(), f) == message.size();
        if (std::fclose(f) != 0 || !written) {
            throw cannot_judge{"cannot write " + path + ": " + std::strerror(errno)};
        }
        return v.valid ? accepted : wrong_answer;
    });
}

}  // namespace tube_judge
