// instance-gen --testdata as a problem setter runs it: the same bytes on every run, every
// .in of the default set an input of the statement, every file within the text rules,
// every .ans what the suite's program prints on its .in (and a sample's .ans the room's
// own example answer), every .desc one line whose generator command makes the .in again;
// a setter's own files beside the set are kept and its own rewritten, by its list of them;
// a link or other non-regular file at a data file's name is refused and left as it is; a
// write that fails midway leaves no partial file.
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
#include "toolkit/text_rules.hpp"

namespace {

namespace fs = std::filesystem;

using file_tree::read_file;
using file_tree::tree;

// The problem name goes on the tool's command line, the program name picks the checker and the
// program to run. They can differ: range-xor is written for rangexor-c.
struct data_case {
    const char* problem;
    const char* program;   // what it is written for
};

void PrintTo(const data_case& c, std::ostream* os) { *os << c.problem; }

std::string ending(const std::string& name) { return name.substr(name.rfind('.')); }

// A sample's .desc names its example; the room's own answer file of it, for `program`.
std::string example_answer(const std::string& desc, const std::string& program)
{
    const std::string example = desc.substr(8, desc.find(" of ") - 8);
    for (const auto& room : fs::directory_iterator(SUITE_SOURCE_DIR)) {
        const fs::path folder = room.path() / "examples";
        for (const std::string& file : {example + "." + program + ".ans", example + ".ans"}) {
            if (fs::exists(folder / (example + ".in")) && fs::exists(folder / file)) {
                return read_file(folder / file);
            }
        }
    }
    return "";
}

class Testdata : public ::testing::TestWithParam<data_case> {};

// The default set, of the statement domain: the same bytes on every run; every .in an
// input of the statement (its validator says nothing) and every file within the text
// rules, the statement's layout included; each .ans the program's answer in that layout,
// each .desc one line whose command makes the .in again; the samples the room's examples.
// Then the program domain's set: a .desc that says where a test leaves the statement or
// the text rules.
TEST_P(Testdata, EveryFileKeepsTheStatementAndTheTextRules)
{
    const data_case& c = GetParam();
    const problems::target program = *problems::find(c.program);
    const fs::path first = ::testing::TempDir() + "testdata-" + c.problem + "-1-" + std::to_string(getpid());
    const fs::path second = ::testing::TempDir() + "testdata-" + c.problem + "-2-" + std::to_string(getpid());
    for (const fs::path& dir : {first, second}) {
        fs::remove_all(dir);
        const support::run_result r = tool_run::run("instance-gen", {"--testdata", dir.string(), c.problem});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_NE(r.out.find(" tests of " + std::string(c.program) + " (statement domain) in "), std::string::npos)
            << r.out;
    }
    const auto files = tree(first);
    EXPECT_TRUE(files == tree(second)) << "two runs wrote different data";

    const problems::answer_checker* many_answers = program.program->checker;
    std::size_t tests = 0;
    for (const auto& [name, bytes] : files) {
        const bool data = name.find('/') != std::string::npos;
        const auto layout = data && ending(name) != ".desc" ? text_rules::layout::tokens : text_rules::layout::text;
        EXPECT_EQ(text_rules::fault(bytes, layout), std::nullopt) << name;
        if (!data || ending(name) != ".in") {
            continue;
        }
        ++tests;
        EXPECT_EQ(problems::input_fault(program, problems::domain::statement, bytes), std::nullopt) << name;
        const std::string stem = name.substr(0, name.size() - 3);
        const std::string answer = read_file(first / (stem + ".ans"));
        const std::string desc = read_file(first / (stem + ".desc"));
        EXPECT_EQ(std::count(desc.begin(), desc.end(), '\n'), 1) << name << ": " << desc;

        const support::run_result r = support::run(c.program, bytes);
        ASSERT_EQ(r.status, 0) << name << r.err;
        EXPECT_TRUE(text_rules::single_spaced(r.out) == answer) << name << ": the .ans is not what " << c.program << " prints";
        if (many_answers) {
            EXPECT_EQ(many_answers->check(bytes, answer), std::nullopt) << name;
            EXPECT_NE(desc.find("one valid answer among many"), std::string::npos) << desc;
        }
        const auto made_by = desc.find("made by: instance-gen ");
        if (name.rfind("secret/", 0) == 0) {
            ASSERT_NE(made_by, std::string::npos) << desc;
            const std::string command = desc.substr(made_by + 9, desc.find_first_of(";\n", made_by) - made_by - 9);
            EXPECT_NE(command.find(" --domain statement"), std::string::npos) << command;
            EXPECT_TRUE(tool_run::run_as_shown(command).out == bytes) << name << ": " << command;
        } else {
            ASSERT_EQ(desc.rfind("example ", 0), 0u) << desc;
            const std::string expected = example_answer(desc, c.program);
            EXPECT_FALSE(expected.empty()) << "no answer file of the example of " << name;
            EXPECT_TRUE(many_answers || answer == text_rules::single_spaced(expected)) << name;
        }
    }
    EXPECT_GE(tests, 10u);
    // The list names every file of the set, and nothing else.
    std::string written = "# the files instance-gen --testdata wrote here; it rewrites only these\n";
    for (const auto& file : files) {
        written += file.first.find('/') != std::string::npos ? file.first + "\n" : "";
    }
    EXPECT_EQ(read_file(first / ".instance-gen-files"), written);

    // The program domain's set, written over the statement domain's (its own files).
    const support::run_result r = tool_run::run("instance-gen", {"--testdata", first.string(), c.problem, "--domain", "program"});
    ASSERT_EQ(r.status, 0) << r.err;
    for (const auto& [name, bytes] : tree(first)) {
        if (name.find('/') == std::string::npos || ending(name) != ".in") {
            continue;
        }
        const std::string stem = name.substr(0, name.size() - 3);
        const std::string desc = read_file(first / (stem + ".desc"));
        EXPECT_EQ(text_rules::fault(desc, text_rules::layout::text), std::nullopt) << name << ": " << desc;
        const bool beyond = problems::input_fault(program, problems::domain::statement, bytes).has_value();
        EXPECT_EQ(desc.find("; beyond the statement, in ") != std::string::npos, beyond) << name << ": " << desc;
        const bool not_text = text_rules::fault(bytes, text_rules::layout::text).has_value();
        EXPECT_EQ(desc.find("; the .in is not plain text (") != std::string::npos, not_text) << name << ": " << desc;
    }
    fs::remove_all(first);
    fs::remove_all(second);
}

// Problem names hold '-', which GoogleTest doesn't allow in test names, so test_name turns it into
// '_'.
INSTANTIATE_TEST_SUITE_P(Problems, Testdata,
                         ::testing::Values(data_case{"range-xor", "rangexor-c"}, data_case{"quadrant-split", "quadsplit-a"},
                                           data_case{"minwindow", "minwindow"}, data_case{"window-sum", "window-sum"},
                                           data_case{"tube-sort", "tube-sort"}, data_case{"ring-walk", "ring-walk"},
                                           data_case{"min-subsets", "min-subsets"},
                                           data_case{"stamp-cover", "stamp-cover"}),
                         [](const auto& info) { return tool_run::test_name(info.param.problem); });

// The list of the files instance-gen wrote lets it share a folder with a setter's own
// tests: they are kept, its own files rewritten (and named), those of an earlier set
// that this one lacks removed, and a name of its set held by a file not on its list
// refused before anything is written.
TEST(Testdata, RewritesOnlyTheFilesOnItsList)
{
    const fs::path dir = ::testing::TempDir() + "testdata-own-" + std::to_string(getpid());
    fs::remove_all(dir);
    fs::create_directories(dir / "secret" / "group1");
    const std::vector<std::pair<fs::path, std::string>> hand = {
        {dir / "secret" / "00-hand.in", "3\n"}, {dir / "secret" / "00-hand.ans", "mine\n"},
        {dir / "secret" / "group1" / "01.in", "5\n"}, {dir / "secret" / "group1" / "01.ans", "mine too\n"}};
    for (const auto& [path, text] : hand) {
        std::ofstream(path) << text;
    }
    const auto run = [&] { return tool_run::run("instance-gen", {"--testdata", dir.string(), "min-subsets"}); };
    const auto hand_kept = [&] {
        for (const auto& [path, text] : hand) {
            EXPECT_EQ(read_file(path), text) << path;
        }
    };
    const fs::path list = dir / ".instance-gen-files";

    support::run_result r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << "nothing was there to rewrite:\n" << r.out;
    hand_kept();
    std::string listed = read_file(list);
    EXPECT_EQ(listed.find("00-hand"), std::string::npos) << listed;
    EXPECT_NE(listed.find("\nsample/01-min-subsets.in\n"), std::string::npos) << listed;

    // Again, with a file of an earlier set on the list: its own are rewritten and named,
    // the earlier one removed.
    std::ofstream(dir / "secret" / "99-old.in") << "1\n";
    std::ofstream(list, std::ios::app) << "secret/99-old.in\n";
    std::ofstream(dir / "sample" / "01-min-subsets.ans") << "edited\n";
    r = run();
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("\nrewrote its own files of sample/01-min-subsets, "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("\nremoved its own files of secret/99-old, not in this set\n"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "secret" / "99-old.in"));
    EXPECT_NE(read_file(dir / "sample" / "01-min-subsets.ans"), "edited\n");
    EXPECT_EQ(read_file(list), listed);
    hand_kept();

    // A name of the set held by a file not on the list: refused, nothing written.
    listed.erase(listed.find("sample/01-min-subsets.ans\n"), std::string("sample/01-min-subsets.ans\n").size());
    std::ofstream(list, std::ios::trunc) << listed;
    std::ofstream(dir / "sample" / "02-min-subsets-none.ans") << "edited\n";
    r = run();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "instance-gen: " + (dir / "sample" / "01-min-subsets.ans").string() +
                         " is not a file instance-gen wrote (it is not in " + list.string() +
                         "): move it or give it another name\n");
    EXPECT_EQ(read_file(dir / "sample" / "02-min-subsets-none.ans"), "edited\n");
    hand_kept();
    fs::remove_all(dir);
}

// The list is read as untrusted: an entry that is no data file name of sample/ or secret/
// refuses the run, and the file it names is neither written nor removed.
TEST(Testdata, RefusesAListThatNamesOtherFiles)
{
    const fs::path base = ::testing::TempDir() + "testdata-list-" + std::to_string(getpid());
    for (const std::string entry : {"../outside.in", "secret/group1/01.in", "secret/.hidden.in", "/tmp/outside.in",
                                    "sample/01-min-subsets.txt", "other/01.in"}) {
        SCOPED_TRACE(entry);
        fs::remove_all(base);
        const fs::path dir = base / "data";
        fs::create_directories(dir / "secret" / "group1");
        std::ofstream(base / "outside.in") << "keep me\n";
        std::ofstream(dir / "secret" / "group1" / "01.in") << "keep me\n";
        std::ofstream(dir / ".instance-gen-files") << "# a list\n" << entry << "\n";
        const support::run_result r = tool_run::run("instance-gen", {"--testdata", dir.string(), "min-subsets"});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "instance-gen: " + (dir / ".instance-gen-files").string() + ", line 2: '" + entry +
                             "' is not a file of a test set (the list is instance-gen's own; remove it to start afresh)\n");
        EXPECT_EQ(read_file(base / "outside.in"), "keep me\n");
        EXPECT_EQ(read_file(dir / "secret" / "group1" / "01.in"), "keep me\n");
        EXPECT_FALSE(fs::exists(dir / "sample" / "01-min-subsets.in"));
    }
    fs::remove_all(base);
}

TEST(Testdata, RefusesBadArguments)
{
    const fs::path dir = ::testing::TempDir() + "testdata-args-" + std::to_string(getpid());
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
    // Every file left is on the list, so that the next run rewrites it.
    const std::string listed = read_file(cut / ".instance-gen-files");
    for (const auto& file : left) {
        EXPECT_TRUE(file.first == ".instance-gen-files" || listed.find("\n" + file.first + "\n") != std::string::npos)
            << file.first << " is not on the list";
    }
    EXPECT_EQ(left.size(), 3 * stems + 1);
    for (const char* folder : {"sample", "secret"}) {
        for (const auto& e : fs::directory_iterator(cut / folder)) {
            EXPECT_TRUE(e.is_regular_file()) << e.path();
            EXPECT_NE(e.path().filename().string()[0], '.') << e.path() << ": a temporary left behind";
        }
    }
    fs::remove_all(base);
}

}  // namespace
