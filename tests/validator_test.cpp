// The validators (<room>/problem/validator.hpp) and their scanner, held to the two things
// they stand in for:
//  - the scanner against the standard library's own formatted extraction on the same
//    bytes (std::istringstream, "C" locale): every read succeeds or fails alike, with the
//    same value, and leaves the next read at the same place;
//  - each program's validator against the program itself, on its generated instances
//    mutated at the token level (signs, every kind of blank, bytes that are not blanks,
//    numbers at and past every width, leading zeros, tokens cut mid-way, truncations,
//    junk after the instance): a text the judge refuses is one the program refuses with
//    status 1, and a text it accepts is answered as the judge says;
//  - tube-check's two files, puzzle and move list (tube-sort's answer, mutated), against
//    the tube-sort validator's puzzle reading and move replay: tube-check exits 0 exactly
//    when the puzzle is one and the moves sort it.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "support.hpp"
#include "toolkit/problems.hpp"
#include "toolkit/strict_scan.hpp"
#include "tube_sort/problem/validator.hpp"

namespace {

// Pieces of texts near the token rules: digits and signs, the six C-locale blanks, bytes
// that look blank but are not, and numbers at the 32- and 64-bit limits.
const std::vector<std::string>& pieces()
{
    static const std::vector<std::string> list = {
        "0", "7", "12", "-", "+", "--", "+-5", "-0", "+0", "00000000000000000000000000042", " ", "\t", "\n", "\v",
        "\f", "\r", std::string(1, '\0'), "\x1c", "\x1f", "\x85", "\xa0", "\xff", "x", "e", ".", "0x1f", "1e3",
        "2147483647", "2147483648", "-2147483648", "-2147483649", "9223372036854775807", "9223372036854775808",
        "-9223372036854775808", "-9223372036854775809", "99999999999999999999999", "4294967296", "12x", "-7.5",
    };
    return list;
}

enum class read_kind { int32, int64, character, word };

// One read by the scanner and by the stream; "fail" or the value read, as text.
std::string scanned(strict_scan::scanner& in, read_kind k)
{
    try {
        switch (k) {
        case read_kind::int32: return std::to_string(in.integer<std::int32_t>("x"));
        case read_kind::int64: return std::to_string(in.integer<std::int64_t>("x"));
        case read_kind::character: return std::string(1, in.character("x"));
        case read_kind::word: return in.word("x");
        }
    } catch (const strict_scan::refusal&) {
    }
    return "fail";
}

std::string streamed(std::istringstream& in, read_kind k)
{
    std::int32_t a = 0;
    std::int64_t b = 0;
    char c = 0;
    std::string w;
    switch (k) {
    case read_kind::int32: return in >> a ? std::to_string(a) : "fail";
    case read_kind::int64: return in >> b ? std::to_string(b) : "fail";
    case read_kind::character: return in >> c ? std::string(1, c) : "fail";
    case read_kind::word: return in >> w ? w : "fail";
    }
    return "fail";
}

TEST(StrictScan, ReadsAsTheStreamOperators)
{
    for (std::uint64_t seed = 1; seed <= 4000; ++seed) {
        support::rng g(seed);
        std::string text;
        for (auto k = g.uniform(0, 8); k > 0; --k) {
            text += g.pick(pieces());
        }
        strict_scan::scanner mine(text);
        std::istringstream theirs(text);
        std::string trail;
        for (int step = 0; step < 6; ++step) {
            const auto k = static_cast<read_kind>(g.uniform(0, 3));
            const std::string a = scanned(mine, k);
            const std::string b = streamed(theirs, k);
            trail += " " + std::to_string(static_cast<int>(k)) + ":" + b;
            ASSERT_EQ(a, b) << support::instance_report(seed, text) << "\nreads (kind:value)" << trail;
            if (b == "fail") {
                break;   // every program stops at its first failed read
            }
        }
    }
}

// The refusals name what went wrong as the programs' reports do.
TEST(StrictScan, SaysWhyAReadFails)
{
    struct row {
        const char* text;
        const char* why;
    };
    const std::vector<row> rows = {
        {"", "input ends before n"},
        {" \t\v\f\r\n", "input ends before n"},
        {"-", "n is not an integer"},
        {"+ 5", "n is not an integer"},
        {"x", "n is not an integer"},
        {"\x85" "5", "n is not an integer"},
        {"2147483648", "n does not fit in 32 bits"},
        {"-00000000000000000000002147483649", "n does not fit in 32 bits"},
    };
    for (const row& r : rows) {
        const auto parsed = strict_scan::validate<int>(r.text, [](strict_scan::scanner& in) {
            return static_cast<int>(in.integer<std::int32_t>("n"));
        });
        EXPECT_FALSE(parsed.instance) << '"' << r.text << '"';
        EXPECT_EQ(parsed.why, r.why) << '"' << r.text << '"';
    }
    const auto nul = strict_scan::validate<int>(std::string("\0" "5", 2), [](strict_scan::scanner& in) {
        return static_cast<int>(in.integer<std::int32_t>("n"));
    });
    EXPECT_EQ(nul.why, "n is not an integer");   // NUL is not a blank
}

// The token boundaries of a text: (begin, end) of each run of non-blank bytes.
std::vector<std::pair<std::size_t, std::size_t>> tokens(const std::string& text)
{
    std::vector<std::pair<std::size_t, std::size_t>> out;
    for (std::size_t i = 0; i < text.size();) {
        if (strict_scan::is_space(text[i])) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j < text.size() && !strict_scan::is_space(text[j])) {
            ++j;
        }
        out.emplace_back(i, j);
        i = j;
    }
    return out;
}

// One mutation of `text` at a random place.
std::string mutate(support::rng& g, std::string text)
{
    static const std::vector<std::string> blanks = {" ", "\t", "\n", "\v", "\f", "\r", "\r\n", "  \t"};
    static const std::vector<std::string> not_blanks = {std::string(1, '\0'), "\x1c", "\x85", "\xa0", "\xff", "_"};
    static const std::vector<std::string> signs = {"+", "-", "--", "+-", "-+"};
    static const std::vector<std::string> wide = {"2147483647", "2147483648", "-2147483648", "-2147483649",
                                                  "4294967296", "9223372036854775807", "9223372036854775808",
                                                  "-9223372036854775808", "-9223372036854775809",
                                                  "123456789012345678901234567890", "0000000000000000000000000001",
                                                  "-000000000000000000000000000", "+0"};
    static const std::vector<std::string> junk = {"x", "e5", ".5", "0x10", "#", "=", "?", "abc"};
    const auto toks = tokens(text);
    if (toks.empty()) {
        return text + g.pick(wide);
    }
    const auto [begin, end] = toks[static_cast<std::size_t>(g.uniform(0, static_cast<std::int64_t>(toks.size()) - 1))];
    switch (g.uniform(0, 9)) {
    case 0: return text.insert(begin, g.pick(signs));                                  // a sign, maybe doubled
    case 1: return text.insert(begin, g.pick(signs) + g.pick(blanks));                 // a lone sign
    case 2: return text.replace(begin, end - begin, g.pick(wide));                     // a number at a width
    case 3: return text.insert(end, g.pick(junk));                                     // digits, then a letter
    case 4: return text.substr(0, static_cast<std::size_t>(g.uniform(0, static_cast<std::int64_t>(text.size()))));
    case 5: return text.erase(begin, end - begin);                                     // a token less
    case 6: return text.insert(begin, g.pick(not_blanks));                             // a byte that is not blank
    case 7:                                                                            // blanks of every kind
        if (end < text.size()) {
            return text.replace(end, 1, g.pick(g.chance(1, 3) ? not_blanks : blanks));
        }
        return text + g.pick(blanks);
    case 8: return text + g.pick(blanks) + g.pick(junk) + g.pick(wide);               // trailing bytes
    default: return text.insert(begin, std::string(static_cast<std::size_t>(g.uniform(1, 30)), '0'));   // leading zeros
    }
}

class ValidatorAgainstProgram : public ::testing::TestWithParam<std::string> {};

TEST_P(ValidatorAgainstProgram, OnMutatedInstances)
{
    const problems::target t = *problems::find(GetParam());
    const std::size_t shape_count = problems::shapes(*t.problem).size();
    int refused = 0;
    constexpr std::uint64_t cases = 120;
    for (std::uint64_t seed = 1; seed <= cases; ++seed) {
        support::rng g(seed);
        const problems::dims size = problems::pick_size(t, g, {8, 6});
        std::string input = problems::generate(t, g, size, static_cast<std::size_t>(g.uniform(0, static_cast<std::int64_t>(shape_count) - 1)));
        for (auto k = g.uniform(1, 3); k > 0; --k) {
            input = mutate(g, input);
        }
        const problems::verdict v = problems::judge(*t.program, input);
        refused += v.kind == problems::verdict_kind::refused;
        const support::run_result r = support::run(t.program->name, input);
        const auto fault = problems::judged_fault(v, input, r.status, r.out);
        ASSERT_FALSE(fault) << *fault << "\n"
                            << support::instance_report(seed, input) << "\nstatus " << r.status << ", stderr " << r.err
                            << "judge: " << v.text;
        if (v.kind != problems::verdict_kind::refused) {
            ASSERT_TRUE(r.err.empty()) << support::instance_report(seed, input) << "\n" << r.err;
        }
    }
    // Both sides of the line are reached: some mutations keep an instance, others break it.
    EXPECT_GT(refused, 0);
    EXPECT_LT(refused, static_cast<int>(cases));
}

// One mutation of a move list, line by line: lines swapped, dropped, doubled or blank,
// the count off by one, other blanks, signs, wide numbers and junk in a token.
std::string mutate_moves(support::rng& g, const std::string& moves)
{
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < moves.size();) {
        const std::size_t end = std::min(moves.find('\n', at), moves.size());
        lines.push_back(moves.substr(at, end - at));
        at = end + 1;
    }
    if (lines.empty()) {
        lines.emplace_back();
    }
    static const std::vector<std::string> odd = {"+1", "-0", "-1", "0", "00", "9223372036854775808", "1x", "\t",
                                                 "\v", "\f", "\r", " ", std::string(1, '\0'), "\xff", "1 2 3", ""};
    const auto pick = [&] { return static_cast<std::size_t>(g.uniform(0, static_cast<std::int64_t>(lines.size()) - 1)); };
    static const std::vector<std::string> prefixes = {"+", "0", "00", "-", " ", "\t"};
    switch (g.uniform(0, 7)) {
    case 0: std::swap(lines[pick()], lines[pick()]); break;
    case 7: {   // a sign or zeros before a token, or a blank where one stood
        std::string& line = lines[pick()];
        const std::size_t space = line.find(' ');
        line.insert(space == std::string::npos || g.chance(1, 2) ? 0 : space + 1, g.pick(prefixes));
        break;
    }
    case 1: lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(pick())); break;
    case 2: lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(pick()), g.chance(1, 2) ? "" : lines[pick()]); break;
    case 3: lines[0] = std::to_string(std::stoll("0" + lines[0].substr(0, 18)) + g.uniform(-1, 1)); break;
    case 4: lines[pick()] += g.pick(odd); break;
    case 5: lines[pick()].insert(0, g.pick(odd)); break;
    default: lines[pick()] = g.pick(odd) + " " + g.pick(odd); break;
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line + (g.chance(1, 12) ? "\r\n" : "\n");
    }
    return g.chance(1, 8) ? out.substr(0, out.size() - 1) : out;
}

TEST(TubeCheckValidator, AgreesWithTubeCheck)
{
    const problems::target t = *problems::find("tube-sort");
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("validator-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string puzzle_path = (dir / "puzzle").string();
    const std::string moves_path = (dir / "moves").string();
    auto write = [](const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    };
    int valid = 0;
    constexpr std::uint64_t cases = 150;
    for (std::uint64_t seed = 1; seed <= cases; ++seed) {
        support::rng g(seed);
        std::string puzzle = problems::generate(t, g, problems::pick_size(t, g, {7, 0}), 0);
        std::string moves = support::run("tube-sort", puzzle).out;
        for (auto k = g.uniform(0, 2); k > 0; --k) {
            moves = mutate_moves(g, moves);
        }
        if (g.chance(1, 5)) {
            puzzle = mutate(g, puzzle);
        }
        const auto read = tube_validator::validate(puzzle);
        const std::optional<std::string> why = read.instance ? tube_validator::sorts(*read.instance, moves) : read.why;
        valid += !why;
        write(puzzle_path, puzzle);
        write(moves_path, moves);
        const support::run_result r = support::run("tube-check", "", {{puzzle_path, moves_path}, ""});
        ASSERT_EQ(r.status, why ? 1 : 0) << "validator: " << why.value_or("sorts") << "\ntube-check: " << r.out << r.err
                                         << "\n" << support::instance_report(seed, puzzle) << "\nmoves:\n"
                                         << moves;
    }
    std::filesystem::remove_all(dir);
    EXPECT_GT(valid, 0);
    EXPECT_LT(valid, static_cast<int>(cases));
}

std::vector<std::string> all_programs()
{
    std::vector<std::string> names;
    for (const problems::program_info& p : problems::program_list()) {
        names.emplace_back(p.name);
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Programs, ValidatorAgainstProgram, ::testing::ValuesIn(all_programs()),
                         [](const auto& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 c = c == '-' ? '_' : c;
                             }
                             return name;
                         });

}  // namespace
