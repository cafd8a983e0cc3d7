#include "support.hpp"

namespace support {

std::uint64_t rng::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::int64_t rng::uniform(std::int64_t lo, std::int64_t hi)
{
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    if (span == 0) {   // the whole 64-bit range
        return static_cast<std::int64_t>(next());
    }
    // Lemire's multiply-shift with rejection: exactly uniform.
    const std::uint64_t threshold = (0 - span) % span;
    for (;;) {
        const unsigned __int128 m = static_cast<unsigned __int128>(next()) * span;
        if (static_cast<std::uint64_t>(m) >= threshold) {
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) +
                                             static_cast<std::uint64_t>(m >> 64));
        }
    }
}

bool rng::chance(std::uint64_t num, std::uint64_t den)
{
    return static_cast<std::uint64_t>(uniform(0, static_cast<std::int64_t>(den) - 1)) < num;
}

std::string instance_report(std::uint64_t seed, std::string_view input)
{
    constexpr std::size_t shown = 4000;
    std::string text = "seed " + std::to_string(seed) + ", input (" +
                       std::to_string(input.size()) + " bytes):\n";
    text.append(input.substr(0, shown));
    if (input.size() > shown) {
        text += "\n... (cut; the seed regenerates it)";
    }
    return text;
}

namespace {

std::string show(std::string_view text)
{
    constexpr std::size_t shown = 2000;
    std::string s = "\"";
    s.append(text.substr(0, shown));
    s += text.size() > shown ? "...\"" : "\"";
    return s;
}

}  // namespace

::testing::AssertionResult answers(std::string_view program, std::string_view input,
                                   std::string_view expected)
{
    const run_result r = run(program, input);
    if (r.status == 0 && r.err.empty() && r.out == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << program << " status " << r.status << "\n  stdout   " << show(r.out)
           << "\n  expected " << show(expected) << "\n  stderr   " << show(r.err);
}

void expect_golden(std::string_view program, const std::vector<golden_case>& cases)
{
    for (const golden_case& c : cases) {
        EXPECT_TRUE(answers(program, c.input, c.expected)) << "case: " << c.name << "\ninput: " << show(c.input);
    }
}

::testing::AssertionResult rejected(std::string_view program, std::string_view input,
                                    std::string_view fragment, std::string_view out)
{
    const run_result r = run(program, input);
    const std::string prefix = std::string(program) + ": ";
    const bool one_line = !r.err.empty() && r.err.back() == '\n' &&
                          r.err.find('\n') == r.err.size() - 1;
    if (r.status == 1 && one_line && r.err.rfind(prefix, 0) == 0 &&
        r.err.find(fragment) != std::string::npos && r.out == out) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << program << " status " << r.status << " (want 1)\n  stderr   " << show(r.err)
           << "\n  want one line starting " << show(prefix) << " containing " << show(fragment)
           << "\n  stdout   " << show(r.out) << "\n  want     " << show(out);
}

void expect_rejected(std::string_view program, const std::vector<bad_case>& cases)
{
    for (const bad_case& c : cases) {
        EXPECT_TRUE(rejected(program, c.input, c.fragment, c.out)) << "case: " << c.name << "\ninput: " << show(c.input);
    }
}

}  // namespace support
