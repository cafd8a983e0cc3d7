// Checked reading and error reporting shared by every program of the suite.
//
// Programs read their instance with the formatted stream operators, exactly as an
// unchecked solver would, but every read goes through one of the functions below:
// input that ends early, a token that is not a number, or a number that does not
// fit its width raises `input_error`. `run_guarded` turns that (and failed storage)
// into the suite's one-line report, `<program>: <what is wrong>`, and status 1.
// Answers written before the fault stay written. It also makes sure the answer reached
// standard output: when it could not be written in full (a full device, a closed
// descriptor, ...), the run ends with `<program>: cannot write the answer: <reason>`
// and status 1, never with a silent 0.
#pragma once

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace suite {

class input_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads one integer of type T; `what` names it in the message.
template <class T>
T read_int(std::istream& in, const char* what)
{
    static_assert(std::is_integral_v<T> && sizeof(T) >= 2, "read_int reads numbers, not characters");
    T value{};
    if (in >> value) {
#ifdef SUITE_PLANTED_READER_FAULT
        // A fault planted for one test build only (tests/planted_reader/): the letters that
        // end a token such as "12x" are dropped, so it passes as 12. No program defines it.
        while (std::isalpha(in.peek())) {
            in.get();
        }
#endif
        return value;
    }
    if (in.bad()) {
        throw input_error(std::string("read error while reading ") + what);
    }
    // The stream stores the nearest limit when the digits were valid but too many.
    if (value == std::numeric_limits<T>::max() || value == std::numeric_limits<T>::min()) {
        throw input_error(std::string(what) + " does not fit in " +
                          std::to_string(sizeof(T) * 8) + " bits");
    }
    if (in.eof()) {
        throw input_error(std::string("input ends before ") + what);
    }
    throw input_error(std::string(what) + " is not an integer");
}

// Reads the next non-blank character.
inline char read_char(std::istream& in, const char* what)
{
    char c{};
    if (in >> c) {
        return c;
    }
    throw input_error(std::string("input ends before ") + what);
}

// Reads the next blank-delimited word.
inline std::string read_word(std::istream& in, const char* what)
{
    std::string word;
    if (in >> word) {
        return word;
    }
    throw input_error(std::string("input ends before ") + what);
}

// Ends the run with `what` as the report; for an instance that breaks a limit of its own
// (a size beyond a table, a colour out of range, ...). On a hot path, test first and build
// the message only here, when it is needed.
[[noreturn]] inline void fail(const std::string& what)
{
    throw input_error(what);
}

// fail(what) unless `ok`.
inline void require(bool ok, const std::string& what)
{
    if (!ok) {
        fail(what);
    }
}

inline void report(const char* program, const char* what, const char* detail = "")
{
    std::cerr << program << ": " << what << detail << '\n';
}

// Pushes out whatever standard output still holds and says whether everything the
// program wrote reached it: 0 when it did, else the error number of the failure. Both
// stream set-ups are covered: decoupled streams keep their own buffer (written by
// pubsync, bypassing the stream state so that a buffer left by an earlier failure is
// tried again and reports its error afresh); synchronised streams write through C's
// stdout (fflush, then its error flag). A failure whose error number is lost is EIO.
inline int output_error() noexcept
{
    bool failed = !std::cout.good();   // an earlier write failed; errno may still tell why
    int error = failed ? errno : 0;
    auto attempt = [&](bool ok) {
        if (!ok) {
            failed = true;
            error = errno != 0 ? errno : error;
        }
    };
    errno = 0;
    attempt(std::cout.rdbuf() == nullptr || std::cout.rdbuf()->pubsync() == 0);
    errno = 0;
    attempt(std::fflush(stdout) == 0);
    attempt(!std::ferror(stdout));
    if (!failed) {
        return 0;
    }
    return error != 0 ? error : EIO;
}

// Runs a program body and maps its failures to the suite's report and exit status.
// Exactly one line goes to standard error. When the answer cannot be written in full,
// that is the line, even when bad input also ended the run: the answers printed before
// the input fault are then not on standard output, and a report of the input alone
// would claim they are.
template <class Body>
int run_guarded(const char* program, Body&& body) noexcept
{
    std::exception_ptr fault;
    try {
        body();
    } catch (...) {
        fault = std::current_exception();
    }
    if (const int error = output_error()) {
        report(program, "cannot write the answer: ", std::strerror(error));
        return 1;
    }
    if (!fault) {
        return 0;
    }
    try {
        std::rethrow_exception(fault);
    } catch (const input_error& e) {
        report(program, e.what());
    } catch (const std::bad_alloc&) {
        report(program, "out of memory: the instance is too large for this machine");
    } catch (const std::length_error&) {
        report(program, "out of memory: the instance is too large for this machine");
    } catch (const std::exception& e) {
        report(program, e.what());
    } catch (...) {
        report(program, "unexpected failure");
    }
    return 1;
}

// The stream set-up of the fast-reading programs: standard streams buffer on their own,
// and neither reading nor writing flushes the other stream first.
inline void decouple_streams()
{
    std::ios::sync_with_stdio(false);
    std::cin.tie(nullptr);
    std::cout.tie(nullptr);
}

}  // namespace suite
