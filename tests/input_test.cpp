// Reading as every program does it (common/suite/input.hpp): each report says what
// happened. A read() that fails (standard input a directory, or closed) is a read error,
// not the end of input; storage that runs out while a word grows is out of memory; a
// lone sign at the end of input is a token that is not a number; nothing at all on
// standard input says where the program reads its instance. Checked on the functions,
// with stream buffers that fail on purpose and with both buffers the programs read
// through (C's stdin and fd_reader), and on every solver.
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "suite/input.hpp"
#include "support.hpp"
#include "toolkit/problems.hpp"

namespace {

// Gives `text`, then fails the next read by calling `fail` (which throws).
class failing_buffer : public std::streambuf {
public:
    failing_buffer(std::string text, std::function<void()> fail) : text_(std::move(text)), fail_(std::move(fail)) {}

protected:
    int_type underflow() override
    {
        if (gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (!given_) {
            given_ = true;
            setg(text_.data(), text_.data(), text_.data() + text_.size());
            return text_.empty() ? underflow() : traits_type::to_int_type(*gptr());
        }
        fail_();
        return traits_type::eof();
    }

private:
    std::string text_;
    std::function<void()> fail_;
    bool given_ = false;
};

void out_of_memory() { throw std::bad_alloc(); }
void is_a_directory() { throw std::ios_base::failure("read", std::error_code(EISDIR, std::system_category())); }

// The message of the input_error that `read` raises ("" when it raises none).
std::string message_of(const std::function<void()>& read)
{
    try {
        read();
    } catch (const suite::input_error& e) {
        return e.what();
    }
    return "";
}

TEST(SuiteInput, StorageThatRunsOutWhileAWordGrowsIsOutOfMemory)
{
    failing_buffer buffer("3\nababab", out_of_memory);
    std::istream in(&buffer);
    EXPECT_EQ(suite::read_int<int>(in, "n"), 3);
    EXPECT_THROW(suite::read_word(in, "the ring word"), std::bad_alloc);
}

TEST(SuiteInput, AFailedReadIsAReadErrorNotTheEnd)
{
    {
        failing_buffer buffer("", is_a_directory);
        std::istream in(&buffer);
        EXPECT_THROW(suite::read_int<int>(in, "n"), suite::read_error);
    }
    {
        failing_buffer buffer("3 ", is_a_directory);
        std::istream in(&buffer);
        EXPECT_EQ(suite::read_int<int>(in, "n"), 3);
        EXPECT_EQ(message_of([&] { suite::read_word(in, "the ring word"); }),
                  "read error while reading the ring word: Is a directory");
    }
    {
        failing_buffer buffer(" ", is_a_directory);
        std::istream in(&buffer);
        EXPECT_THROW(suite::read_char(in, "an operator"), suite::read_error);
    }
    // fd_reader, the decoupled standard input's buffer, says why.
    const int folder = ::open(::testing::TempDir().c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(folder, 0);
    suite::fd_reader reader(folder);
    std::istream in(&reader);
    EXPECT_EQ(message_of([&] { suite::read_int<int>(in, "n"); }), "read error while reading n: Is a directory");
    ::close(folder);
}

// A stream over a pipe holding `text`, read through fd_reader: the descriptor case,
// where the library's own file buffer could not step back after the end.
class piped {
public:
    explicit piped(const std::string& text)
    {
        int fds[2];
        if (::pipe(fds) != 0) {
            throw std::runtime_error("no pipe");
        }
        // Small texts only: the pipe holds them without a reader.
        if (::write(fds[1], text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
            throw std::runtime_error("short write to a pipe");
        }
        ::close(fds[1]);
        fd_ = fds[0];
        reader_ = std::make_unique<suite::fd_reader>(fd_);
        in_.rdbuf(reader_.get());
    }
    ~piped() { ::close(fd_); }
    std::istream& in() { return in_; }

private:
    int fd_ = -1;
    std::unique_ptr<suite::fd_reader> reader_;
    std::istream in_{nullptr};
};

// What ends each read of a small instance of integers: the second read unless said.
TEST(SuiteInput, ALoneSignIsNotAnIntegerAndTheEndIsTheEnd)
{
    struct sign_case {
        const char* input;
        std::string message;   // of the read that fails
    };
    const std::vector<sign_case> cases = {
        {"5 -", "b is not an integer"},
        {"5 +", "b is not an integer"},
        {"5 \n-", "b is not an integer"},
        {"5-", "b is not an integer"},
        {"5 - ", "b is not an integer"},
        {"5", "input ends before b"},
        {"5 ", "input ends before b"},
        {"5\n\n", "input ends before b"},
        {"5 99999999999", "b does not fit in 32 bits"},
        {"5 x", "b is not an integer"},
    };
    for (const sign_case& c : cases) {
        std::istringstream text(c.input);
        piped pipe(c.input);
        for (std::istream* in : {static_cast<std::istream*>(&text), &pipe.in()}) {
            EXPECT_EQ(suite::read_int<std::int32_t>(*in, "a"), 5) << c.input;
            EXPECT_EQ(message_of([&] { suite::read_int<std::int32_t>(*in, "b"); }), c.message) << '"' << c.input << '"';
        }
    }
    // A sign read as a character (an operator) at the end leaves nothing for the next number.
    struct char_case {
        const char* input;
        int characters;   // read before the number
    };
    for (const char_case c : {char_case{"= -", 2}, char_case{"-", 1}, char_case{"+ ", 1}, char_case{"+\n", 1}}) {
        std::istringstream text(c.input);
        piped pipe(c.input);
        for (std::istream* in : {static_cast<std::istream*>(&text), &pipe.in()}) {
            for (int k = 0; k < c.characters; ++k) {
                suite::read_char(*in, "an operator");
            }
            EXPECT_EQ(message_of([&] { suite::read_int<int>(*in, "a query kind"); }), "input ends before a query kind")
                << '"' << c.input << '"';
        }
    }
}

// Every solver of the registry.
const std::vector<std::string> programs = [] {
    std::vector<std::string> names;
    for (const problems::program_info& p : problems::program_list()) {
        names.emplace_back(p.name);
    }
    return names;
}();

// Runs `program` with standard input set up by a shell redirection ("< FOLDER", "<&-").
support::run_result run_redirected(const std::string& program, const std::string& redirection)
{
    return support::run_process({"/bin/sh", "-c", "exec \"$0\" " + redirection, support::program_path(program)}, "");
}

TEST(SuiteInput, EveryProgramSaysWhatEndedItsReading)
{
    const std::string folder = ::testing::TempDir();
    struct program_case {
        const char* name;
        std::function<support::run_result(const std::string&)> run;
        std::string report;
    };
    const std::vector<program_case> cases = {
        {"nothing at all", [](const std::string& p) { return support::run(p, ""); },
         "no input: it reads one instance on standard input"},
        {"a lone minus", [](const std::string& p) { return support::run(p, "-"); }, "n is not an integer"},
        {"a lone plus", [](const std::string& p) { return support::run(p, "+\n"); }, "n is not an integer"},
        {"blanks only", [](const std::string& p) { return support::run(p, " \n"); }, "input ends before n"},
        {"standard input a directory",
         [&](const std::string& p) { return run_redirected(p, "< '" + folder + "'"); },
         "read error while reading n: " + std::string(std::strerror(EISDIR))},
        {"standard input closed", [](const std::string& p) { return run_redirected(p, "<&-"); },
         "read error while reading n: " + std::string(std::strerror(EBADF))},
    };
    for (const std::string& p : programs) {
        for (const program_case& c : cases) {
            const support::run_result r = c.run(p);
            EXPECT_EQ(r.status, 1) << p << ", " << c.name;
            EXPECT_EQ(r.err, p + ": " + c.report + "\n") << p << ", " << c.name;
            EXPECT_EQ(r.out, "") << p << ", " << c.name;
        }
    }
}

// The ring word's storage runs out under a memory limit: that is the report, not the
// end of input. (Not under AddressSanitizer, which needs far more address space.)
TEST(SuiteInput, RingWalkOutOfMemoryIsReportedAsSuch)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a memory limit and AddressSanitizer's shadow memory do not mix";
#else
    std::string input = "3\n";
    input.append(std::size_t(60) << 20, 'a');
    input += "\nabab\n";
    const support::run_result r = support::run_process(
        {"/bin/sh", "-c", "ulimit -v 100000 && exec \"$0\"", support::program_path("ring-walk")}, input);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ring-walk: out of memory: the instance is too large for this machine\n");
#endif
}

}  // namespace
