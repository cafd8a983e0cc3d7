// The fixed test sets: secret test k of every set is made with seed k, as its .desc and
// its instance-gen command say; instance-gen --testdata writes no answer for a suite
// program that fails, but stops with one line naming the test.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "fakes.hpp"
#include "support.hpp"
#include "tool_run.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/recipe.hpp"

namespace {

TEST(TestSet, SecretTestKIsMadeWithSeedK)
{
    for (const problems::problem_info& p : problems::problem_list()) {
        const problems::target program = problems::judged_program(*problems::find(p.name));
        for (const problems::domain d : {problems::domain::statement, problems::domain::program}) {
            std::size_t secret = 0;
            for (const problems::test_spec& t : problems::test_set(program, d)) {
                if (t.folder() != "secret") {
                    continue;
                }
                ++secret;
                const std::string k = t.base().substr(0, 2);
                EXPECT_EQ(std::stoul(k), secret) << t.name;
                EXPECT_EQ(t.seed, secret) << t.name;
                const std::string desc = problems::describe(program, t);
                EXPECT_NE(desc.find("; seed " + std::to_string(secret) + ";"), std::string::npos) << desc;
                // The small tests are made again by the command their .desc gives (the whole
                // sets are, in the tests of --testdata).
                if (t.group == problems::test_group::small) {
                    const std::string command = problems::generator_command(program, t);
                    ASSERT_NE(command.find(" --seed " + std::to_string(secret) + " "), std::string::npos) << command;
                    EXPECT_TRUE(tool_run::run_as_shown(command).out == problems::test_input(program, t))
                        << t.name << ": " << command;
                }
            }
            EXPECT_GT(secret, 0u) << p.name;
        }
    }
}

struct failing_case {
    const char* name;
    std::string body;   // the fake suite program
    std::string said;
};

// instance-gen finds the suite's programs beside itself: a copy of it in a folder with a
// fake min-subsets.
TEST(TestSet, TestdataStopsWhenTheSuiteProgramFails)
{
    const std::vector<failing_case> cases = {
        {"exit status", "cat > /dev/null; echo broken >&2; exit 1",
         "instance-gen: min-subsets fails on sample/01-min-subsets (status 1)\n"},
        {"killed", "kill -KILL $$", "instance-gen: min-subsets fails on sample/01-min-subsets (status 137)\n"},
        {"fails on a later test only", "read n rest; if [ \"$n\" = 0 ]; then exit 3; fi; echo 1",
         "instance-gen: min-subsets fails on secret/"},
    };
    for (const failing_case& c : cases) {
        const fakes::folder dir("testdata_fake");
        const std::string tool = dir.copy_of("instance-gen");
        dir.script("min-subsets", c.body);
        const std::string data = dir / "data";
        const support::run_result r = support::run_process({tool, "--testdata", data, "min-subsets"}, "");
        EXPECT_EQ(r.status, 1) << c.name << "\n" << r.out << r.err;
        EXPECT_EQ(r.out, "") << c.name;
        EXPECT_EQ(r.err.rfind(c.said, 0), 0u) << c.name << "\n" << r.err;
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.name << "\n" << r.err;
        // No answer is written for the test it fails on, nor for any after it.
        std::size_t answers = 0, inputs = 0;
        if (std::filesystem::exists(data)) {
            for (const auto& e : std::filesystem::recursive_directory_iterator(data)) {
                answers += e.path().extension() == ".ans";
                inputs += e.path().extension() == ".in";
                if (e.path().extension() == ".ans") {
                    EXPECT_NE(std::filesystem::file_size(e.path()), 0u) << c.name << ": " << e.path();
                }
            }
        }
        EXPECT_EQ(answers, inputs) << c.name;
    }
}

}  // namespace
