// instance-gen --testdata as a problem setter runs it: the same bytes on every run, every
// .ans what the suite's program prints on its .in (and a sample's .ans the room's own
// example answer), every .desc one line whose generator command makes the .in again; a
// folder holding other files is refused; a link or other non-regular file at a data file's
// name is refused and left as it is; a write that fails midway leaves no partial file.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "file_tree.hpp"
#include "support.hpp"
#include "tool_run.hpp"
#include "toolkit/problems.hpp"

namespace {

namespace fs = std::filesystem;

using file_tree::read_file;
using file_tree::tree;

struct data_case {
    const char* problem;
    const char* program;   // what it is written for
};

void PrintTo(const data_case& c, std::ostream* os) { *os << c.problem; }

class Testdata : public ::testing::TestWithParam<data_case> {};

TEST_P(Testdata, SameBytesAndTheProgramsAnswers)
{
    const data_case& c = GetParam();
    const fs::path first = ::testing::TempDir() + "testdata-" + c.problem + "-1-" + std::to_string(getpid());
    const fs::path second = ::testing::TempDir() + "testdata-" + c.problem + "-2-" + std::to_string(getpid());
    for (const fs::path& dir : {first, second}) {
        fs::remove_all(dir);
        const support::run_result r = tool_run::run("instance-gen", {"--testdata", dir.string(), c.problem});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(" tests of " + std::string(c.program) + " in "), std::string::npos) << r.out;
    }
    const auto files = tree(first);
    EXPECT_TRUE(files == tree(second)) << "two runs wrote different data";

    const problems::answer_checker* many_answers = problems::find(c.program)->program->checker;
    std::size_t tests = 0;
    for (const auto& [name, bytes] : files) {
        if (name.size() < 3 || name.substr(name.size() - 3) != ".in") {
            continue;
        }
        ++tests;
        const std::string stem = name.substr(0, name.size() - 3);
        const std::string answer = read_file(first / (stem + ".ans"));
        const std::string desc = read_file(first / (stem + ".desc"));
        EXPECT_EQ(std::count(desc.begin(), desc.end(), '\n'), 1) << name << ": " << desc;
        EXPECT_EQ(desc.back(), '\n') << name;

        const support::run_result r = support::run(c.program, bytes);
        ASSERT_EQ(r.status, 0) << name << r.err;
        EXPECT_TRUE(r.out == answer) << name << ": the .ans is not what " << c.program << " prints";
        if (many_answers) {
            EXPECT_EQ(many_answers->check(bytes, answer), std::nullopt) << name;
            EXPECT_NE(desc.find("one valid answer among many"), std::string::npos) << desc;
        }

        // A generated test: its .desc command makes the .in again.
        const auto made_by = desc.find("made by: instance-gen ");
        if (name.rfind("secret/", 0) == 0) {
            ASSERT_NE(made_by, std::string::npos) << desc;
            const std::string command = desc.substr(made_by + 9, desc.find_first_of(";\n", made_by) - made_by - 9);
            EXPECT_TRUE(tool_run::run_as_shown(command).out == bytes) << name << ": " << command;
        } else {
            // A sample: the room's example, whose own answer file agrees.
            ASSERT_EQ(desc.rfind("example ", 0), 0u) << desc;
            const std::string example = desc.substr(8, desc.find(" of ") - 8);
            std::string expected;
            for (const auto& room : fs::directory_iterator(SUITE_SOURCE_DIR)) {
                const fs::path folder = room.path() / "examples";
                for (const std::string& file : {example + "." + c.program + ".ans", example + ".ans"}) {
                    if (expected.empty() && fs::exists(folder / (example + ".in")) && fs::exists(folder / file)) {
                        expected = read_file(folder / file);
                    }
                }
            }
            EXPECT_FALSE(expected.empty()) << "no answer file of example " << example;
            EXPECT_TRUE(many_answers || answer == expected) << name << ": not the answer of example " << example;
        }
    }
    EXPECT_GE(tests, 10u);
    fs::remove_all(first);
    fs::remove_all(second);
}

INSTANTIATE_TEST_SUITE_P(Problems, Testdata,
                         ::testing::Values(data_case{"range-xor", "rangexor-c"}, data_case{"quadrant-split", "quadsplit-a"},
                                           data_case{"minwindow", "minwindow"}, data_case{"window-sum", "window-sum"},
                                           data_case{"tube-sort", "tube-sort"}, data_case{"ring-walk", "ring-walk"},
                                           data_case{"min-subsets", "min-subsets"},
                                           data_case{"stamp-cover", "stamp-cover"}),
                         [](const auto& info) { return tool_run::test_name(info.param.problem); });

TEST(Testdata, RefusesAFolderOfOtherFilesAndBadArguments)
{
    const fs::path dir = ::testing::TempDir() + "testdata-other-" + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directories(dir / "secret");
    std::ofstream(dir / "secret" / "mine.in") << "1\n";
    support::run_result r = tool_run::run("instance-gen", {"--testdata", dir.string(), "min-subsets"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("holds mine.in, which is not part of this test set"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(dir / "secret" / "mine.in"));
    fs::remove(dir / "secret" / "mine.in");
    // Written again over its own files.
    for (int round = 0; round < 2; ++round) {
        r = tool_run::run("instance-gen", {"--testdata", dir.string(), "min-subsets"});
        EXPECT_EQ(r.status, 0) << r.err;
    }
    fs::remove_all(dir);

    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--testdata", dir.string()}, {"--testdata", dir.string(), "range-xor", "tube-sort"},
          {"--testdata", dir.string(), "range-xor", "--seed", "3"}, {"--testdata", "", "range-xor"},
          {"--testdata", dir.string(), "nosuch"}}) {
        EXPECT_TRUE(tool_run::usage_error("instance-gen", tool_run::run("instance-gen", args)))
            << ::testing::PrintToString(args);
    }
    EXPECT_FALSE(fs::exists(dir));
}

// What stands at a data file's name before the run: each is refused with one line and
// stays as it was (the old data are never written through a link, nor into a FIFO).
struct squatter_case {
    const char* name;
    const char* fragment;   // of the message
    void (*place)(const fs::path& at, const fs::path& outside);
};

TEST(Testdata, RefusesALinkOrOtherFileAtADataFileName)
{
    const squatter_case cases[] = {
        {"link to a file", "it is a symbolic link",
         [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside, at); }},
        {"dangling link", "it is a symbolic link",
         [](const fs::path& at, const fs::path& outside) { fs::create_symlink(outside.string() + "-missing", at); }},
        {"FIFO", "it is not a regular file",
         [](const fs::path& at, const fs::path&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); }},
        {"folder", "it is not a regular file", [](const fs::path& at, const fs::path&) { fs::create_directory(at); }},
    };
    const fs::path base = ::testing::TempDir() + "testdata-squatter-" + std::to_string(getpid());
    for (const squatter_case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(base);
        const fs::path dir = base / "data", outside = base / "precious.txt";
        fs::create_directories(dir / "secret");
        std::ofstream(outside) << "keep me\n";
        const fs::path at = dir / "secret" / "03-any-2.ans";
        c.place(at, outside);

        const support::run_result r = tool_run::run("instance-gen", {"--testdata", dir.string(), "min-subsets"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err.rfind("instance-gen: cannot write " + at.string() + ": " + c.fragment, 0), 0u) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_EQ(read_file(outside), "keep me\n");
        EXPECT_FALSE(fs::exists(outside.string() + "-missing"));
        EXPECT_TRUE(fs::exists(fs::symlink_status(at)) && !fs::is_regular_file(fs::symlink_status(at)));
        // The test whose file is refused is not written in part, and no temporary is left.
        EXPECT_FALSE(fs::exists(dir / "secret" / "03-any-2.in"));
        for (const auto& e : fs::directory_iterator(dir / "secret")) {
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path();
        }
    }
    fs::remove_all(base);
}

// A write that fails midway (here a file size limit, as a full device would) ends with one
// line and status 1, and every file left is complete: each test has its .in, .ans and .desc
// with the bytes a full run writes, or none of them.
TEST(Testdata, AFailedWriteLeavesNoPartialFile)
{
    const fs::path base = ::testing::TempDir() + "testdata-cut-" + std::to_string(getpid());
    fs::remove_all(base);
    const fs::path whole = base / "whole", cut = base / "cut";
    fs::create_directories(base);
    support::run_result r = tool_run::run("instance-gen", {"--testdata", whole.string(), "ring-walk"});
    ASSERT_EQ(r.status, 0) << r.err;

    // 64 blocks of 512 bytes: the small tests fit, the first of a million characters does not.
    // SIGXFSZ ignored, so the write fails with EFBIG instead of the signal ending the tool.
    r = support::run_process({"/bin/sh", "-c", "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"",
                              support::program_path("instance-gen"), "--testdata", cut.string(), "ring-walk"},
                             "");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind("instance-gen: cannot write " + cut.string() + "/secret/", 0), 0u) << r.err;
    EXPECT_NE(r.err.find("File too large"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;

    const auto left = tree(cut), full = tree(whole);
    EXPECT_LT(left.size(), full.size()) << "the limit did not cut the run short";
    EXPECT_GE(left.size(), 3u * 4) << "the samples fit under the limit";
    std::size_t stems = 0;
    for (const auto& file : left) {
        const std::string& name = file.first;
        const std::string& bytes = file.second;
        const auto same = std::find_if(full.begin(), full.end(), [&](const auto& f) { return f.first == name; });
        ASSERT_NE(same, full.end()) << name << " is not a data file";
        EXPECT_TRUE(same->second == bytes) << name << " is not complete (" << bytes.size() << " bytes)";
        if (name.size() > 3 && name.substr(name.size() - 3) == ".in") {
            ++stems;
            const std::string stem = name.substr(0, name.size() - 3);
            for (const char* ext : {".ans", ".desc"}) {
                EXPECT_TRUE(fs::exists(cut / (stem + ext))) << stem << ext << " is missing beside its .in";
            }
        }
    }
    EXPECT_EQ(left.size(), 3 * stems);
    for (const char* folder : {"sample", "secret"}) {
        for (const auto& e : fs::directory_iterator(cut / folder)) {
            EXPECT_TRUE(e.is_regular_file()) << e.path();
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path() << ": a temporary left behind";
        }
    }
    fs::remove_all(base);
}

}  // namespace
