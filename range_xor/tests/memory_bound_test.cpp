// Which n fit this machine: the judge (the validator) and every range-XOR program must
// refuse the same ones for want of memory, whatever the machine's size. An instance that
// stops after "n 0" is refused by both in any case: for its n when the trees would not
// fit, else for the values missing, so each n is tried without the values being written.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"
#include "toolkit/problems.hpp"

namespace {

TEST(RangeXorMemory, JudgeAndProgramsRefuseTheSameSizes)
{
    // Each side of every padded size from 2^20 to 2^30: n = 2^k - 2 pads to 2^k, one
    // more to 2^(k+1); the last is the largest n any revision takes.
    std::vector<std::int64_t> sizes;
    for (int k = 20; k <= 30; ++k) {
        sizes.push_back((std::int64_t{1} << k) - 2);
        if (k < 30) {
            sizes.push_back((std::int64_t{1} << k) - 1);
        }
    }
    for (const char* name : {"rangexor-a", "rangexor-b", "rangexor-c", "rangexor-d", "rangexor-e"}) {
        const problems::program_info& program = *problems::find(name)->program;
        int refused_for_memory = 0;
        for (const std::int64_t n : sizes) {
            const std::string text = std::to_string(n) + " 0\n";
            const problems::verdict v = problems::judge(program, text);
            ASSERT_TRUE(v.kind == problems::verdict_kind::refused) << name << ", n " << n;
            const bool judge_says_memory = v.text.find("more memory than this machine has") != std::string::npos;
            const support::run_result r = support::run(name, text);
            ASSERT_EQ(r.status, 1) << name << ", n " << n << ": " << r.err;
            const bool program_says_memory = r.err.find("more than this machine has") != std::string::npos;
            EXPECT_EQ(judge_says_memory, program_says_memory)
                << name << ", n " << n << "\njudge: " << v.text << "\nprogram: " << r.err;
            refused_for_memory += program_says_memory;
        }
        // A machine holds the trees of 2^20 positions, none those of 2^30 (hundreds of GB).
        EXPECT_GT(refused_for_memory, 0) << name;
        EXPECT_LT(refused_for_memory, static_cast<int>(sizes.size())) << name;
    }
}

}  // namespace
