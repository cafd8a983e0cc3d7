// fuzz-replay against the faults it exists to catch: each case runs it with --bin on a
// folder of the real programs in which one is replaced by a fake (a shell script) that
// commits one fault, on one input, and the replay must fail with that fault named. The
// same input with the real programs passes. A sibling is held to the time limit (a
// time-out is no difference) and left out past the length its own target allows. Its
// arguments: a path that does not exist or cannot be read, or a program folder without a
// program the replay runs, is a usage error, never an empty input that passes.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"

namespace fs = std::filesystem;

namespace {

// Every program the rooms build.
const std::vector<std::string> programs = [] {
    std::istringstream names(SUITE_ROOM_PROGRAMS);
    return std::vector<std::string>(std::istream_iterator<std::string>(names), std::istream_iterator<std::string>());
}();

// A folder holding every program of the suite (links to the built ones), one of them
// replaced by a script.
class fake_bin {
public:
    // With an empty `script`, `fake` is left out of the folder.
    fake_bin(const std::string& name, const std::string& fake, const std::string& script)
        : dir_(fs::path(::testing::TempDir()) / ("fuzz_replay_fakes." + std::to_string(getpid()) + "." + name))
    {
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        for (const std::string& p : programs) {
            if (p != fake) {
                fs::create_symlink(support::program_path(p), dir_ / p);
            }
        }
        if (!fake.empty() && !script.empty()) {
            std::ofstream(dir_ / fake) << "#!/bin/sh\n" << script << '\n';
            fs::permissions(dir_ / fake, fs::perms::owner_all);
        }
    }
    ~fake_bin() { fs::remove_all(dir_); }
    fake_bin(const fake_bin&) = delete;
    fake_bin& operator=(const fake_bin&) = delete;

    std::string path() const { return dir_.string(); }
    std::string input(const std::string& bytes) const
    {
        const fs::path file = dir_.parent_path() / (dir_.filename().string() + ".input");
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }

private:
    fs::path dir_;
};

struct fault_case {
    const char* name;
    std::string target;
    std::string fake;      // the program the script replaces
    std::string script;    // REAL stands for the built program's path
    std::string input;
    std::string fault;     // a piece of the failure fuzz-replay must print
    std::string timeout_ms = "5000";
};

std::string with_real(std::string script, const std::string& program)
{
    const std::string real = support::program_path(program);
    for (std::size_t at; (at = script.find("REAL")) != std::string::npos;) {
        script.replace(at, 4, real);
    }
    return script;
}

support::run_result replay(const std::string& bin, const std::string& target, const std::string& file,
                           const std::string& timeout_ms = "5000")
{
    return support::run_process(
        {support::program_path("fuzz-replay"), "--timeout", timeout_ms, "--bin", bin, target, file}, "");
}

// n points (i, i): even n, inside quadsplit-b's bounds, so inside both quadrant agreements.
std::string diagonal_points(int n)
{
    std::string text = std::to_string(n) + "\n";
    for (int i = 0; i < n; ++i) {
        text += std::to_string(i) + " " + std::to_string(i) + "\n";
    }
    return text;
}

TEST(FuzzReplay, CatchesEachFaultOfAFakeProgram)
{
    const std::vector<fault_case> cases = {
        {"a wrong answer outside any agreement (the judge's verdict)", "minwindow", "minwindow",
         "cat >/dev/null; echo 0", "1 5 10\n3\n", "the oracle"},
        {"a sibling printing otherwise with the same status (inside the agreement)", "minwindow", "window-sum",
         "cat >/dev/null; echo 7", "2 10 3\n1 2\n", "window-sum prints otherwise"},
        {"status 1 with two error lines", "ring-walk", "ring-walk",
         "cat >/dev/null; echo 'ring-walk: bad' >&2; echo 'ring-walk: worse' >&2; exit 1", "x",
         "status 1 without exactly one line on standard error"},
        {"status 0 with a note on standard error", "ring-walk", "ring-walk",
         "REAL; s=$?; echo 'ring-walk: a note' >&2; exit $s", "3\nabc\nabca\n",
         "status 0 with output on standard error"},
        {"a sibling out of time: a time-out, not a difference", "quadsplit-a", "quadsplit-c",
         "cat >/dev/null; sleep 30", diagonal_points(8), "quadsplit-c, a sibling on an input where they agree",
         "1500"},
        {"a sibling past its own length bound is left out, not the others", "quadsplit-a", "quadsplit-b",
         "cat >/dev/null; echo 999", diagonal_points(400), "quadsplit-b prints otherwise"},
    };
    for (const fault_case& c : cases) {
        const fake_bin real("real", "", "");
        const fake_bin faked("fake", c.fake, with_real(c.script, c.fake));
        const support::run_result ok = replay(real.path(), c.target, real.input(c.input), c.timeout_ms);
        EXPECT_EQ(ok.status, 0) << c.name << ": the real programs fail\n" << ok.out << ok.err;
        const support::run_result r = replay(faked.path(), c.target, faked.input(c.input), c.timeout_ms);
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(r.out.rfind("FAIL " + c.target + " ", 0), 0u) << c.name << "\n" << r.out;
        EXPECT_NE(r.out.find(c.fault), std::string::npos) << c.name << ": want \"" << c.fault << "\"\n" << r.out;
        EXPECT_NE(r.out.find(": 0 passed, 1 failed"), std::string::npos) << c.name << "\n" << r.out;
    }
}

TEST(FuzzReplay, APathThatDoesNotExistIsAUsageError)
{
    const std::string missing = ::testing::TempDir() + "fuzz_replay_no_such_queue." + std::to_string(getpid());
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"ring-walk", missing}, {"ring-walk", support::program_path("ring-walk"), missing},
          {"--bin", missing, "ring-walk"}, {"--frobnicate", "1", "ring-walk"}}) {
        std::vector<std::string> argv = {support::program_path("fuzz-replay")};
        argv.insert(argv.end(), args.begin(), args.end());
        const support::run_result r = support::run_process(argv, "");
        EXPECT_EQ(r.status, 2) << args[0] << " " << args[1];
        EXPECT_EQ(r.out, "") << args[0] << " " << args[1];
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        EXPECT_EQ(r.err.rfind("fuzz-replay: ", 0) == 0 || r.err.rfind("usage: fuzz-replay", 0) == 0, true) << r.err;
    }
}

// quadsplit-c's target takes inputs of at most 1 KiB (its cost is cubic): on a longer
// input of quadsplit-a's it is not run, so a fake that would fail is never seen, and the
// summary says how many sibling runs were left out; on a short one it is run.
TEST(FuzzReplay, ASiblingIsLeftOutPastItsOwnLengthBound)
{
    const fake_bin faked("bound", "quadsplit-c", "cat >/dev/null; echo 999");
    const std::string long_input = diagonal_points(400), short_input = diagonal_points(8);
    ASSERT_GT(long_input.size(), 1024u);
    support::run_result r = replay(faked.path(), "quadsplit-a", faked.input(long_input));
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("; 1 sibling runs, 1 left out past the sibling's length bound)"), std::string::npos) << r.out;
    r = replay(faked.path(), "quadsplit-a", faked.input(short_input));
    EXPECT_EQ(r.status, 1) << r.out << r.err;
    EXPECT_NE(r.out.find("quadsplit-c prints otherwise"), std::string::npos) << r.out;
}

// What cannot be used ends with one line and status 2 before anything is judged: a program
// folder without the target's program or a sibling's (it aborted), a folder of inputs or
// an input that cannot be read (the folder aborted; the file passed as the empty input).
TEST(FuzzReplay, WhatCannotBeUsedIsAUsageError)
{
    const fake_bin no_ring_walk("no-ring-walk", "ring-walk", "");
    const fake_bin no_window_sum("no-window-sum", "window-sum", "");
    const std::string ring_input = no_ring_walk.input("3\nabc\nabca\n");
    const std::string window_input = no_window_sum.input("2 10 3\n1 2\n");
    const fs::path locked = fs::path(::testing::TempDir()) / ("fuzz_replay_locked." + std::to_string(getpid()));
    fs::remove_all(locked);
    fs::create_directories(locked / "queue");
    std::ofstream(locked / "queue" / "one") << "3\nabc\nabca\n";
    std::ofstream(locked / "input") << "3\nabc\nabca\n";
    fs::permissions(locked / "queue", fs::perms::none);
    fs::permissions(locked / "input", fs::perms::none);

    // As root, every file can be read: the unreadable cases run as an ordinary user.
    const bool root = geteuid() == 0;
    const std::vector<std::string> as_user =
        root ? std::vector<std::string>{"/usr/bin/setpriv", "--reuid=65534", "--regid=65534", "--clear-groups"}
             : std::vector<std::string>{};
    struct usage_case {
        const char* name;
        std::vector<std::string> prefix;
        std::vector<std::string> args;
        std::string message;   // what the line says, after "fuzz-replay: "
    };
    const std::vector<usage_case> cases = {
        {"no target program", {}, {"--bin", no_ring_walk.path(), "ring-walk", ring_input},
         no_ring_walk.path() + " has no program ring-walk"},
        {"no sibling", {}, {"--bin", no_window_sum.path(), "minwindow", window_input},
         no_window_sum.path() + " has no program window-sum (a sibling of minwindow)"},
        {"a folder that cannot be read", as_user, {"ring-walk", (locked / "queue").string()},
         "cannot read " + (locked / "queue").string() + ": Permission denied"},
        {"an input that cannot be read", as_user, {"ring-walk", (locked / "input").string()},
         "cannot read " + (locked / "input").string() + ": Permission denied"},
    };
    for (const usage_case& c : cases) {
        if (!c.prefix.empty() && !fs::exists(c.prefix[0])) {
            ADD_FAILURE() << c.name << ": needs " << c.prefix[0] << " to run as an ordinary user";
            continue;
        }
        std::vector<std::string> argv = c.prefix;
        argv.push_back(support::program_path("fuzz-replay"));
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const support::run_result r = support::run_process(argv, "");
        EXPECT_EQ(r.status, 2) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err, "fuzz-replay: " + c.message + "\n") << c.name;
    }
    fs::permissions(locked / "queue", fs::perms::owner_all);
    fs::remove_all(locked);
}

}  // namespace
