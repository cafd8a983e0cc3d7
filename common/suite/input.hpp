// Checked reading and error reporting shared by every program of the suite.
//
// Programs read their instance with the formatted stream operators, exactly as an
// unchecked solver would, but every read goes through one of the functions below:
// input that ends early, a token that is not a number, or a number that does not
// fit its width raises `input_error`; bytes that cannot be read at all (standard input
// a directory or closed, a device error) raise `read_error`, and storage that runs out
// while a token is read comes out as the std::bad_alloc it is. `run_guarded` turns these
// into the suite's one-line report, `<program>: <what is wrong>`, and status 1.
// Answers written before the fault stay written. It also makes sure the answer reached
// standard output: when it could not be written in full (a full device, a closed
// descriptor, ...), the run ends with `<program>: cannot write the answer: <reason>`
// and status 1, never with a silent 0. A pipe whose reader has gone is the exception:
// the write raises SIGPIPE, which ends the program quietly as it ends any Unix filter
// (with SIGPIPE ignored, the write fails with EPIPE and is reported as above).
//
// Why the library's reading needs this care (libstdc++): an extraction catches every
// exception thrown inside it (a std::bad_alloc while a word grows, the file buffer's
// std::ios_base::failure on a failed read()), sets badbit and rethrows only when badbit
// is in the stream's exception mask, which is empty by default; C's stdin, under the
// synchronised standard streams, reports a failed read() as the end of input with its
// error flag set. So a failed read looks like the end of input unless it is asked about.
#pragma once

#include <cctype>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <ios>
#include <iostream>
#include <limits>
#include <new>
#include <optional>
#include <stdexcept>
#include <streambuf>
#include <string>
#include <system_error>
#include <type_traits>

#include <fcntl.h>
#include <unistd.h>

namespace suite {

class input_error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The input could not be read at all: a failed read(), not bytes of the wrong form.
class read_error : public input_error {
public:
    using input_error::input_error;
};

// A stream buffer reading a file descriptor: the decoupled standard input
// (decouple_streams) and the files tube-check reads. Unlike the library's file buffer it
// keeps the last character read in front of its buffer, so sungetc() works at any point,
// also after the end of input, and it keeps the error number of a failed read(). A failed
// read() throws std::ios_base::failure carrying that number, which the stream turns into
// badbit (or passes on when badbit is in its exception mask).
class fd_reader : public std::streambuf {
public:
    explicit fd_reader(int fd) : fd_(fd) {}
    fd_reader(const fd_reader&) = delete;
    fd_reader& operator=(const fd_reader&) = delete;

    int error() const { return error_; }   // errno of the failed read(), 0 if none failed

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        std::size_t keep = 0;   // the last character read, kept for sungetc
        if (gptr() != nullptr && gptr() > eback()) {
            buffer_[0] = gptr()[-1];
            keep = 1;
        }
        char* const start = buffer_.data() + keep;
        ssize_t got = 0;
        do {
            got = ::read(fd_, start, buffer_.size() - keep);
        } while (got < 0 && errno == EINTR);
        if (got < 0) {
            error_ = errno;
            setg(buffer_.data(), start, start);
            throw std::ios_base::failure("read error", std::error_code(error_, std::system_category()));
        }
        setg(buffer_.data(), start, start + got);
        return got == 0 ? traits_type::eof() : traits_type::to_int_type(*start);
    }

private:
    int fd_;
    int error_ = 0;
    std::array<char, 1 + (1 << 16)> buffer_{};
};

// A file opened for reading through an fd_reader.
class input_file : public std::istream {
public:
    explicit input_file(const std::string& path)
        : std::istream(nullptr), fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)), open_error_(errno), reader_(fd_)
    {
        if (fd_ >= 0) {
            open_error_ = 0;
            rdbuf(&reader_);
        } else {
            setstate(std::ios::failbit);
        }
    }
    ~input_file() override
    {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    input_file(const input_file&) = delete;
    input_file& operator=(const input_file&) = delete;

    bool is_open() const { return fd_ >= 0; }
    int open_error() const { return open_error_; }   // errno of the failed open()

private:
    int fd_;
    int open_error_;
    fd_reader reader_;
};

namespace detail {

inline bool is_standard_input(const std::istream& in)
{
    return in.rdbuf() == std::cin.rdbuf();
}

// When the last read of `in` failed in the device, why ("" when it does not say);
// nullopt when it did not fail. `saved_errno` is errno as the failed read left it.
inline std::optional<std::string> read_failure(const std::istream& in, int saved_errno)
{
    if (const auto* reader = dynamic_cast<const fd_reader*>(in.rdbuf()); reader != nullptr && reader->error() != 0) {
        return std::string(std::strerror(reader->error()));
    }
    if (is_standard_input(in) && std::ferror(stdin)) {   // read through C's stdin
        return std::string(std::strerror(saved_errno != 0 ? saved_errno : EIO));
    }
    if (in.bad()) {
        return std::string();
    }
    return std::nullopt;
}

[[noreturn]] inline void throw_read_error(const char* what, const std::string& reason)
{
    throw read_error(std::string("read error while reading ") + what + (reason.empty() ? "" : ": " + reason));
}

// The last character taken from `in`, or EOF when none was ever taken; the position and
// the failed state stay as they were. For a stream at its end after a failed read.
inline int last_character(std::istream& in)
{
    const std::ios::iostate state = in.rdstate();
    in.clear();
    int c = EOF;
    try {
        std::streambuf* buffer = in.rdbuf();
        c = buffer == nullptr ? EOF : buffer->sungetc();
        if (c != EOF) {
            buffer->sbumpc();
        }
    } catch (...) {
        c = EOF;
    }
    in.setstate(state);
    return c;
}

// The report of a read that found the end of input: on an empty standard input, that the
// program reads its instance there (it may have been run without one).
[[noreturn]] inline void throw_input_ends(std::istream& in, const char* what)
{
    if (is_standard_input(in) && last_character(in) == EOF) {
        throw input_error("no input: it reads one instance on standard input");
    }
    throw input_error(std::string("input ends before ") + what);
}

// Why read_int failed; kept out of line, away from the reading loops.
template <class T>
[[noreturn]] [[gnu::cold]] [[gnu::noinline]] void int_failed(std::istream& in, const char* what, T value,
                                                              std::ios::iostate before)
{
    const int saved_errno = errno;
    if (const auto reason = read_failure(in, saved_errno)) {
        throw_read_error(what, *reason);
    }
    // The stream stores the nearest limit when the digits were valid but too many.
    if (value == std::numeric_limits<T>::max() || value == std::numeric_limits<T>::min()) {
        throw input_error(std::string(what) + " does not fit in " + std::to_string(sizeof(T) * 8) + " bits");
    }
    if (in.eof()) {
        // At the end of input the number may have been only a sign. The read took it
        // when the stream was not at its end before and its last character is one (a sign
        // ending an earlier token is at the end only after read_char, which marks it).
        const int last = (before & std::ios::eofbit) != 0 ? EOF : last_character(in);
        if (last != '-' && last != '+') {
            throw_input_ends(in, what);
        }
    }
    throw input_error(std::string(what) + " is not an integer");
}

[[noreturn]] [[gnu::cold]] inline void token_failed(std::istream& in, const char* what)
{
    const int saved_errno = errno;
    if (const auto reason = read_failure(in, saved_errno)) {
        throw_read_error(what, *reason);
    }
    throw_input_ends(in, what);
}

// Sets a stream's exception mask for a scope, so that a failure inside an extraction
// (std::bad_alloc, a failed read) comes out of it as itself.
class exceptions_on_bad {
public:
    explicit exceptions_on_bad(std::istream& in) : in_(in), mask_(in.exceptions())
    {
        in_.exceptions(mask_ | std::ios::badbit);
    }
    ~exceptions_on_bad()
    {
        try {
            in_.exceptions(mask_);
        } catch (...) {   // the old mask, met by the state the failure left: reported already
        }
    }
    exceptions_on_bad(const exceptions_on_bad&) = delete;
    exceptions_on_bad& operator=(const exceptions_on_bad&) = delete;

private:
    std::istream& in_;
    std::ios::iostate mask_;
};

}  // namespace detail

// Reads one integer of type T; `what` names it in the message.
template <class T>
T read_int(std::istream& in, const char* what)
{
    static_assert(std::is_integral_v<T> && sizeof(T) >= 2, "read_int reads numbers, not characters");
    T value{};
    const std::ios::iostate before = in.rdstate();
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
    detail::int_failed(in, what, value, before);
}

// Reads the next non-blank character.
inline char read_char(std::istream& in, const char* what)
{
    char c{};
    if (in >> c) {
        // A sign as the last byte would look, to the next read_int, like a number cut
        // short: the stream is marked as at its end (peek sets eofbit there).
        if (c == '-' || c == '+') {
            in.peek();
        }
        return c;
    }
    detail::token_failed(in, what);
}

// Reads the next blank-delimited word. Storage that runs out while it grows is reported
// as such (std::bad_alloc), not as the end of input.
inline std::string read_word(std::istream& in, const char* what)
{
    std::string word;
    try {
        const detail::exceptions_on_bad passed_on(in);
        if (in >> word) {
            return word;
        }
    } catch (const std::ios_base::failure& e) {
        detail::throw_read_error(what, e.code().category() == std::system_category() ? e.code().message() : "");
    }
    detail::token_failed(in, what);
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
    // Its own buffer on descriptor 0 (fd_reader): 64 KiB reads, and the last character
    // kept, so a number cut short at the end of input can be told from no number.
    static fd_reader standard_input(STDIN_FILENO);
    std::cin.rdbuf(&standard_input);
    std::cin.tie(nullptr);
    std::cout.tie(nullptr);
}

}  // namespace suite
