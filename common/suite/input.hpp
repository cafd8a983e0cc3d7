// Checked reading and error reporting shared by every program of the suite.
//
// Programs read their instance with the formatted stream operators, exactly as an
// unchecked solver would, but every read goes through one of the functions below:
// input that ends early, a token that is not a number, or a number that does not
// fit its width raises `input_error`. `run_guarded` turns that (and failed storage)
// into the suite's one-line report, `<program>: <what is wrong>`, and status 1.
// Answers written before the fault stay written.
#pragma once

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

inline void report(const char* program, const char* what)
{
    std::cout.flush();
    std::cerr << program << ": " << what << '\n';
}

// Runs a program body and maps its failures to the suite's report and exit status.
template <class Body>
int run_guarded(const char* program, Body&& body) noexcept
{
    try {
        body();
        return 0;
    } catch (const input_error& e) {
        report(program, e.what());
    } catch (const std::bad_alloc&) {
        report(program, "out of memory: the instance is too large for this machine");
    } catch (const std::length_error&) {
        report(program, "out of memory: the instance is too large for this machine");
    } catch (const std::exception& e) {
        report(program, e.what());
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
