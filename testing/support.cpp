/*
 * Runs the suite's programs for the tests and turns the outcome into GoogleTest results. The run
 * function builds the argument list, saves the input for the corpus when there are no arguments,
 * and leaves the process work to run_process. The single checks, answers and rejected, call run
 * and return a result with the details of a mismatch, and the table checks call them once per
 * case.
 */
#include "support.hpp"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace support {

std::string program_path(std::string_view program)
{
    if (program.find('/') != std::string_view::npos) {
        return std::string(program);
    }
    return std::string(SUITE_BIN_DIR) + "/" + std::string(program);
}

void collect(std::string_view name, std::string_view input)
{
    const char* dir = std::getenv("SUITE_CORPUS_DIR");
    if (dir == nullptr || *dir == '\0') {
        return;
    }
    // FNV-1a of the bytes names the file, so an input fed many times is kept once.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : input) {
        // The cast keeps bytes from 0x80 up from being sign-extended where char is signed, which
        // would change the hash and so the file name.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    char file[17];
    std::snprintf(file, sizeof file, "%016llx", static_cast<unsigned long long>(hash));
    const std::size_t slash = name.rfind('/');
    // "/opt/bin/minwindow" and "minwindow" thus share one folder.
    const std::string_view base = slash == std::string_view::npos ? name : name.substr(slash + 1);
    const std::filesystem::path folder = std::filesystem::path(dir) / std::string(base);
    std::error_code ignored;   // tests running in parallel may make the folder at once
    std::filesystem::create_directories(folder, ignored);
    std::ofstream(folder / file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
}

run_result run(std::string_view program, std::string_view input, const run_options& options)
{
    if (options.args.empty()) {   // a program reading its instance on standard input
        collect(program, input);
    }
    std::vector<std::string> argv = {program_path(program)};
    argv.insert(argv.end(), options.args.begin(), options.args.end());
    run_limits limits;
    limits.stdout_path = options.stdout_path;
    return run_process(argv, input, limits);
}

std::string instance_report(std::uint64_t seed, std::string_view input)
{
    // Counted in bytes. For an input of 5000 the heading still says 5000, followed by the first
    // 4000 and the note about the cut.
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

// Quotes a text for a failure message, keeping at most 2000 bytes; the dots before the closing
// quote mark a cut. Line breaks are left as they are.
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
    // The whole output is compared, though the message shows only its start, so a difference past
    // byte 2000 fails without being visible there.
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
        // EXPECT rather than ASSERT, so one failing case does not keep the later ones from
        // running.
        EXPECT_TRUE(answers(program, c.input, c.expected)) << "case: " << c.name << "\ninput: " << show(c.input);
    }
}

::testing::AssertionResult rejected(std::string_view program, std::string_view input,
                                    std::string_view fragment, std::string_view out)
{
    const run_result r = run(program, input);
    // Built from the name as given here, so the child's report has to start with that same text,
    // for example "minwindow: ".
    const std::string prefix = std::string(program) + ": ";
    // The first line break must also be the last byte: "a\nb\n" fails, since the first is at 1 and
    // the last byte at 3. The empty test comes first because back() needs a byte.
    const bool one_line = !r.err.empty() && r.err.back() == '\n' &&
                          r.err.find('\n') == r.err.size() - 1;
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // prefix test.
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
