// fuzz-replay against the faults it exists to catch: each case runs it with --bin on a
// folder of the real programs in which one is replaced by a fake (a shell script) that
// commits one fault, on one input, and the replay must fail with that fault named. The
// same input with the real programs passes. Its arguments: a path that does not exist is
// a usage error, never an empty input that passes.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"

namespace fs = std::filesystem;

namespace {

const std::vector<std::string> programs = {
    "rangexor-a", "rangexor-b", "rangexor-c", "rangexor-d",  "rangexor-e", "quadsplit-a", "quadsplit-b", "quadsplit-c",
    "minwindow",  "window-sum", "tube-sort",  "tube-check", "ring-walk",  "min-subsets", "stamp-cover",
};

// A folder holding every program of the suite (links to the built ones), one of them
// replaced by a script.
class fake_bin {
public:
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
        if (!fake.empty()) {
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
};

std::string with_real(std::string script, const std::string& program)
{
    const std::string real = support::program_path(program);
    for (std::size_t at; (at = script.find("REAL")) != std::string::npos;) {
        script.replace(at, 4, real);
    }
    return script;
}

support::run_result replay(const std::string& bin, const std::string& target, const std::string& file)
{
    return support::run_process({support::program_path("fuzz-replay"), "--bin", bin, target, file}, "");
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
    };
    for (const fault_case& c : cases) {
        const fake_bin real("real", "", "");
        const fake_bin faked("fake", c.fake, with_real(c.script, c.fake));
        const support::run_result ok = replay(real.path(), c.target, real.input(c.input));
        EXPECT_EQ(ok.status, 0) << c.name << ": the real programs fail\n" << ok.out << ok.err;
        const support::run_result r = replay(faked.path(), c.target, faked.input(c.input));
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

}  // namespace
