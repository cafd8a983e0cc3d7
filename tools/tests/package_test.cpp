// instance-gen --package as a problem setter runs it, and the package as a contest system
// takes it: each problem's package in both format versions, the same bytes on two runs;
// every file keeps the text rules; problem.yaml holds the keys of its version; the input
// validator and the output validator build with plain `c++ -O2` in a scratch folder
// outside the tree and run there: every data/*.in passes the validator and every
// invalid_input is refused, as solver-validate judges them too; the output validator
// accepts every .ans and valid_output and refuses every invalid_output; tube-sort's
// output visualizer builds the same way and draws what tube-draw draws.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "file_tree.hpp"
#include "support.hpp"
#include "tool_run.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/recipe.hpp"

namespace {

namespace fs = std::filesystem;

using file_tree::read_file;
using file_tree::tree;

// Why a file breaks the text rules: not UTF-8, a byte-order mark, a CR, no final newline.
std::string text_fault(const std::string& s)
{
    if (s.rfind("\xef\xbb\xbf", 0) == 0) {
        return "a byte-order mark";
    }
    if (s.find('\r') != std::string::npos) {
        return "a carriage return";
    }
    if (!s.empty() && s.back() != '\n') {
        return "no final newline";
    }
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const std::size_t length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (length == 0 || i + length > s.size()) {
            return "not UTF-8";
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xc0) != 0x80) {
                return "not UTF-8";
            }
        }
        i += length;
    }
    return "";
}

// A scratch folder of the test's own, removed when it ends.
struct scratch {
    fs::path path;
    explicit scratch(const std::string& name)
        : path(fs::path(::testing::TempDir()) / ("package-" + name + "-" + std::to_string(getpid())))
    {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~scratch() { fs::remove_all(path); }
};

support::run_result write_package(const fs::path& dir, const std::string& problem, const std::string& format,
                                  std::vector<std::string> more = {})
{
    std::vector<std::string> args = {"--package", dir.string(), problem, "--format", format};
    args.insert(args.end(), more.begin(), more.end());
    return tool_run::run("instance-gen", args);
}

// Builds `source` with plain `c++ -O2` in `folder`; the compiler's messages on failure.
std::string build(const fs::path& source, const fs::path& folder, const std::string& name)
{
    const support::run_result r =
        support::run_process({"/bin/sh", "-c", "cd '" + folder.string() + "' && c++ -O2 -o " + name + " '" +
                                                   source.string() + "' 2>&1"},
                             "");
    return r.status == 0 ? "" : r.out.substr(0, 3000);
}

int run_validator(const fs::path& program, const std::string& input)
{
    return support::run_process({program.string()}, input).status;
}

const std::vector<std::string>& problem_names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const problems::problem_info& p : problems::problem_list()) {
            out.emplace_back(p.name);
        }
        return out;
    }();
    return names;
}

class Package : public ::testing::TestWithParam<std::string> {};

TEST_P(Package, BothVersionsTheSameBytesTwiceInTheTextRules)
{
    const std::string problem = GetParam();
    const scratch s("bytes-" + problem);
    for (const std::string format : {"legacy", "2025-09"}) {
        const fs::path first = s.path / (format + "-1"), second = s.path / (format + "-2");
        const support::run_result r = write_package(first, problem, format);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        ASSERT_EQ(write_package(second, problem, format).status, 0);
        const auto files = tree(first);
        EXPECT_TRUE(files == tree(second)) << problem << " " << format << ": two runs differ";
        std::set<std::string> folders;
        for (const auto& [path, text] : files) {
            // Inputs the validator must refuse may break the text rules on purpose.
            if (path.rfind("data/invalid_input/", 0) != 0 || path.substr(path.size() - 3) != ".in") {
                EXPECT_EQ(text_fault(text), "") << format << " " << path;
            }
            EXPECT_TRUE(std::regex_match(fs::path(path).filename().string(), std::regex("[A-Za-z0-9_][A-Za-z0-9_.-]*")))
                << path;
            EXPECT_EQ(text.find(s.path.string()), std::string::npos) << path << " holds the folder's path";
            folders.insert(path.substr(0, path.find('/')));
        }
        const bool legacy = format == "legacy";
        const std::set<std::string> expected = {legacy ? "problem_statement" : "statement", "data", "generators",
                                                "input_validators", "problem.yaml", "submissions"};
        for (const std::string& f : expected) {
            EXPECT_TRUE(folders.count(f)) << format << ": no " << f;
        }
        const std::string yaml = read_file(first / "problem.yaml");
        EXPECT_EQ(yaml.find("problem_format_version: 2025-09") != std::string::npos, !legacy) << yaml;
        EXPECT_NE(yaml.find(legacy ? "\nauthor: " : "\ncredits:\n  authors: "), std::string::npos) << yaml;
        EXPECT_NE(yaml.find("\nlicense: cc by\nrights_owner: "), std::string::npos) << yaml;
        EXPECT_EQ(yaml.find("\n  time_limit:"), std::string::npos) << yaml;
        EXPECT_TRUE(std::regex_search(yaml, std::regex("\nuuid: [0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}\n")))
            << yaml;
        const bool custom = problem == "tube-sort";
        EXPECT_EQ(yaml.find("validation: custom") != std::string::npos, legacy && custom) << yaml;
        EXPECT_EQ(folders.count(legacy ? "output_validators" : "output_validator") == 1, custom);
        EXPECT_EQ(folders.count("output_visualizer") == 1, custom) << format;
        // The statement: the limits filled in, no samples, no mark left.
        const std::string text = read_file(first / (legacy ? "problem_statement/problem.en.tex" : "statement/problem.en.md"));
        EXPECT_EQ(text.find("@LIMITS@"), std::string::npos);
        EXPECT_NE(text.find(legacy ? "\\item $" : "\n- $"), std::string::npos) << text;
        if (legacy) {
            EXPECT_EQ(text.rfind("\\problemname{", 0), 0u) << text;
        }
        EXPECT_TRUE(fs::is_regular_file(first / "submissions/accepted" /
                                        (std::string(problems::judged_program(*problems::find(problem)).name()) + ".cpp")));
        // The solutions the package declares, accepted beside the program and must time
        // out, each under its kind's folder, and the memory limit it declares.
        const problems::judging_info& judging = problems::judging(*problems::find(problem)->problem);
        const auto shipped = [&](const problems::judge_solution& j, const std::string& folder, const std::string& prefix) {
            const std::string name(j.name);
            ASSERT_EQ(name.rfind(prefix, 0), 0u) << name;
            EXPECT_TRUE(fs::is_regular_file(first / "submissions" / folder / (name.substr(prefix.size()) + ".cpp")))
                << format << ": no " << folder << " submission of " << name;
        };
        for (const problems::judge_solution& j : judging.accepted) {
            shipped(j, "accepted", "accepted-");
        }
        for (const problems::judge_solution& j : judging.time_out) {
            shipped(j, "time_limit_exceeded", "slow-");
        }
        EXPECT_NE(yaml.find("\n  memory: " + std::to_string(judging.memory_mib) + "\n"), std::string::npos) << yaml;
        // A contest system builds each submission from its one file alone.
        for (const auto& [path, text] : files) {
            if (path.rfind("submissions/", 0) == 0 && path.size() > 4 && path.substr(path.size() - 4) == ".cpp") {
                EXPECT_EQ(text.find("#include \""), std::string::npos) << path << " includes a file of the suite";
            }
        }
    }
}

// The validators as a contest system builds and runs them: outside the tree, plain c++.
TEST_P(Package, ValidatorsBuildAloneAndJudgeTheData)
{
    const std::string problem = GetParam();
    const scratch s("validators-" + problem);
    const fs::path pkg = s.path / "pkg";
    ASSERT_EQ(write_package(pkg, problem, "legacy").status, 0);
    const fs::path bin = s.path / "bin";
    fs::create_directories(bin);
    const fs::path source = pkg / "input_validators" / problem / "validator.cpp";
    ASSERT_EQ(build(source, bin, "validator"), "");
    const fs::path validator = bin / "validator";

    // Every input of the data passes, every invalid one is refused, and solver-validate
    // says the same of each, and of a few more faults of the layout.
    std::vector<std::pair<std::string, std::string>> inputs;
    std::size_t valid = 0, invalid = 0;
    for (const auto& [path, text] : tree(pkg / "data")) {
        if (path.size() < 3 || path.substr(path.size() - 3) != ".in") {
            continue;
        }
        const bool refused = path.rfind("invalid_input/", 0) == 0;
        const int status = run_validator(validator, text);
        EXPECT_EQ(status, refused ? 43 : 42) << path;
        (refused ? invalid : valid) += 1;
        if (text.size() < 100000) {
            inputs.emplace_back(path, text);
        }
    }
    EXPECT_GT(valid, 5u);
    EXPECT_GT(invalid, 5u);
    const auto sample = std::find_if(inputs.begin(), inputs.end(), [](const auto& i) { return i.first.rfind("sample/", 0) == 0; });
    ASSERT_NE(sample, inputs.end());
    const std::string first = sample->second;
    inputs.push_back({"a NUL after the input", first + std::string(1, '\0')});
    inputs.push_back({"a NUL in the first line", std::string(1, '\0') + first});
    for (const auto& [name, text] : inputs) {
        const int status = run_validator(validator, text);
        const support::run_result suite = support::run_process({support::program_path("solver-validate"), problem}, text);
        EXPECT_EQ(status, suite.status) << name << ": " << problems::shown(text, 200) << "\n" << suite.err;
    }

    // The output validator: the judge's answers and the valid outputs accepted, the
    // invalid ones refused, with a judge message each time.
    if (!fs::exists(pkg / "output_validators")) {
        return;
    }
    ASSERT_EQ(build(pkg / "output_validators" / problem / "validator.cpp", bin, "output-validator"), "");
    const fs::path feedback = s.path / "feedback";
    std::size_t judged = 0;
    for (const auto& [path, text] : tree(pkg / "data")) {
        const bool answer = path.size() > 4 && path.substr(path.size() - 4) == ".ans" && path.rfind("secret/", 0) == 0;
        const bool output = path.size() > 4 && path.substr(path.size() - 4) == ".out";
        if (!answer && !output) {
            continue;
        }
        const std::string stem = path.substr(0, path.size() - 4);
        fs::remove_all(feedback);
        fs::create_directories(feedback);
        const support::run_result r = support::run_process(
            {(bin / "output-validator").string(), (pkg / "data" / (stem + ".in")).string(),
             (pkg / "data" / (stem + ".ans")).string(), feedback.string() + "/"},
            text);
        EXPECT_EQ(r.status, path.rfind("invalid_output/", 0) == 0 ? 43 : 42) << path << ": " << r.err;
        EXPECT_TRUE(fs::exists(feedback / "judgemessage.txt")) << path;
        ++judged;
    }
    EXPECT_GT(judged, 10u);
}

// Every submission as a contest system builds it: one file, a plain c++ whose default
// language may be C++17 (g++ 12's is), nothing of the tree.
TEST_P(Package, SubmissionsBuildWithAPlainCompiler)
{
    const std::string problem = GetParam();
    const scratch s("submissions-" + problem);
    const fs::path pkg = s.path / "pkg";
    ASSERT_EQ(write_package(pkg, problem, "legacy").status, 0);
    const fs::path bin = s.path / "bin";
    fs::create_directories(bin);
    std::size_t built = 0;
    for (const auto& [path, text] : tree(pkg / "submissions")) {
        if (path.size() > 4 && path.substr(path.size() - 4) == ".cpp") {
            EXPECT_EQ(build(pkg / "submissions" / path, bin, "submission-" + std::to_string(built)), "") << path;
            ++built;
        }
    }
    EXPECT_GE(built, 2u);
}

// tube-sort's output visualizer as a contest system builds and runs it: outside the tree,
// plain c++, the moves on standard input, FEEDBACK_DIR/teamimage.svg the image tube-draw
// draws of them, for an answer that sorts the puzzle and for one that does not; a puzzle
// that cannot be read is one line on standard error and status 1, no image.
TEST(PackageVisualizer, BuildsAloneAndDrawsWhatTubeDrawDraws)
{
    const scratch s("visualizer");
    for (const std::string format : {"legacy", "2025-09"}) {
        const fs::path pkg = s.path / ("pkg-" + format);
        ASSERT_EQ(write_package(pkg, "tube-sort", format).status, 0);
        const fs::path bin = s.path / ("bin-" + format);
        fs::create_directories(bin);
        ASSERT_EQ(build(pkg / "output_visualizer" / "visualizer.cpp", bin, "visualizer"), "") << format;
        std::size_t drawn = 0;
        for (const auto& [path, text] : tree(pkg / "data")) {
            const bool answer = path.rfind("sample/", 0) == 0 && path.size() > 4 && path.substr(path.size() - 4) == ".ans";
            const bool wrong = path.rfind("invalid_output/", 0) == 0 && path.size() > 4 && path.substr(path.size() - 4) == ".out";
            if (!answer && !wrong) {
                continue;
            }
            const std::string stem = (pkg / "data" / path.substr(0, path.size() - 4)).string();
            const fs::path mine = s.path / "feedback", theirs = s.path / "feedback-tube-draw";
            for (const fs::path& f : {mine, theirs}) {
                fs::remove_all(f);
                fs::create_directories(f);
            }
            const support::run_result r = support::run_process(
                {(bin / "visualizer").string(), stem + ".in", stem + ".ans", mine.string(), "--judge-arg"}, text);
            EXPECT_EQ(r.status, 0) << path << ": " << r.err;
            EXPECT_EQ(r.err, "") << path;
            const support::run_result t = support::run_process(
                {support::program_path("tube-draw"), stem + ".in", stem + ".ans", theirs.string()}, text);
            ASSERT_EQ(t.status, 0) << path << ": " << t.err;
            const std::string image = read_file(mine / "teamimage.svg");
            EXPECT_EQ(image.rfind("<svg", 0), 0u) << path;
            EXPECT_EQ(image, read_file(theirs / "teamimage.svg")) << format << " " << path;
            ++drawn;
        }
        EXPECT_GT(drawn, 5u) << format;
        const fs::path feedback = s.path / "feedback-none";
        fs::create_directories(feedback);
        const support::run_result r = support::run_process(
            {(bin / "visualizer").string(), (s.path / "no-such-puzzle").string(), "x", feedback.string()}, "1\n1 2\n");
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_FALSE(fs::exists(feedback / "teamimage.svg"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryProblem, Package, ::testing::ValuesIn(problem_names()),
                         [](const auto& info) { return tool_run::test_name(info.param); });

TEST(PackageOptions, TimeLimitAndUuids)
{
    const scratch s("options");
    ASSERT_EQ(write_package(s.path / "timed", "min-subsets", "2025-09", {"--time-limit", "1.5"}).status, 0);
    EXPECT_NE(read_file(s.path / "timed/problem.yaml").find("\n  time_limit: 1.5\n"), std::string::npos);
    // Every problem its own uuid, the same in both versions.
    std::set<std::string> uuids;
    for (const problems::package* p : problems::packages()) {
        EXPECT_TRUE(uuids.insert(std::string(p->contest.uuid)).second) << p->problem.name;
        EXPECT_FALSE(p->contest.title.empty()) << p->problem.name;
    }
}

TEST(PackageOptions, BadArgumentsAndFolders)
{
    const scratch s("bad");
    const std::vector<std::vector<std::string>> usage = {
        {"--package", (s.path / "a").string(), "range-xor", "--format", "2024"},
        {"--package", (s.path / "a").string(), "range-xor", "--time-limit", "2"},   // legacy has no such key
        {"--package", (s.path / "a").string(), "range-xor", "--format", "2025-09", "--time-limit", "0"},
        {"--package", (s.path / "a").string(), "range-xor", "--format", "2025-09", "--time-limit", "-1"},
        {"--package", (s.path / "a").string(), "rangexor-a"},
        {"--package", (s.path / "a").string(), "range-xor", "--seed", "3"},
        {"--package", (s.path / "a").string()},
        {"range-xor", "--format", "legacy"},
    };
    for (const auto& args : usage) {
        EXPECT_TRUE(tool_run::usage_error("instance-gen", tool_run::run("instance-gen", args))) << args.back();
    }
    EXPECT_FALSE(fs::exists(s.path / "a"));
    // A folder that holds anything is not written into.
    fs::create_directories(s.path / "full");
    std::ofstream(s.path / "full" / "notes.txt") << "mine\n";
    const support::run_result r = tool_run::run("instance-gen", {"--package", (s.path / "full").string(), "min-subsets"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("is not an empty folder"), std::string::npos) << r.err;
    EXPECT_EQ(tree(s.path / "full").size(), 1u);
}

}  // namespace

namespace {

// The README's worked session for setters, run in a scratch folder with the built tools
// first on PATH: each command prints what the README shows.
TEST(PackageReadme, TheSettersSessionAsShown)
{
    const scratch s("readme");
    const auto commands = tool_run::readme_session("package-session", "instance-gen");
    ASSERT_FALSE(commands.empty());
    const std::string tools = support::program_path("instance-gen");
    const std::string bin = tools.substr(0, tools.rfind('/'));
    for (const tool_run::session_command& c : commands) {
        const support::run_result r = support::run_process(
            {"/bin/sh", "-c", "cd '" + s.path.string() + "' && PATH='" + bin + "':\"$PATH\" " + c.command}, "");
        EXPECT_EQ(r.status, 0) << c.command << "\n" << r.err;
        EXPECT_EQ(r.out, c.shown) << c.command;
    }
}

}  // namespace
