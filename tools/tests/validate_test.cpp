// solver-validate and the validators behind it:
//  - a table of layout and limit faults per problem, each refused with its reason, which
//    names the line and token;
//  - the rooms' examples: those that keep to the statement pass it, the ones that show a
//    program's own edges are refused there and pass the program domain;
//  - what instance-gen makes passes: the statement domain of every problem and program
//    (every shape, several seeds and sizes, the large cases), and the program domain of
//    every program, whose validator also refuses a table of malformed texts;
//  - the tool as a user runs it: the exit statuses of both conventions, the one line on
//    standard error, usage errors.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"
#include "toolkit/problems.hpp"

namespace {

namespace fs = std::filesystem;
using problems::domain;

// Looks a name up among both problems and programs. An unknown name fails the running test but
// still yields a usable target, so a mistyped row shows up as a failure and not as a dereference
// of an empty lookup.
problems::target target(std::string_view name)
{
    const auto t = problems::find(name);
    if (!t) {
        // ADD_FAILURE is nonfatal, and the ASSERT macros cannot be used here because they return
        // void from the enclosing function. Execution therefore goes on and needs a value to
        // return.
        ADD_FAILURE() << "no problem or program " << name;
        return *problems::find("min-subsets");
    }
    return *t;
}

// One refused text. When `target` is a program, the program's own narrower limits apply: n = 3002
// is above quadsplit-c's 3000, although its problem quadrant-split goes up to 200000.
struct fault_row {
    const char* target;   // a problem or a program
    const char* name;
    // A std::string and not a C string, since one row holds a NUL byte in the middle of its text
    // and must be built with an explicit length.
    std::string text;
    // Matched as a substring, so a row may stop short of the full wording, such as the allowed
    // range that follows "l = 0 is below 1".
    std::string reason;   // a piece of the expected reason
};

const std::string rangexor_ok = "3 3\n5 6 7\n1 1 3\n2 1 3 0\n3 2 2 1 |\n";

// Every row is refused in the statement domain with a reason holding `reason`.
const std::vector<fault_row>& statement_faults()
{
    // Built once, on the first call, because some rows hold words of over a million characters.
    // Each row's reason is the first fault the validator meets, reading from the top. That is why
    // a limit row can stop after its first line: "200001\n" for tube-sort must be refused for n,
    // before the missing tube lines are noticed. A new row needs everything ahead of its intended
    // fault to be valid.
    static const std::vector<fault_row> rows = {
        // The layout, on range-xor's lines.
        {"range-xor", "empty input", "", "line 1: the input is empty"},
        {"range-xor", "two spaces", "3 3\n5  6 7\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 2, token 2: two spaces before it"},
        {"range-xor", "a tab", "3\t3\n5 6 7\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 1, token 1: a tab"},
        {"range-xor", "CRLF", "3 3\r\n5 6 7\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 1, token 2: a carriage return at the line end (CRLF)"},
        {"range-xor", "no final newline", "3 3\n5 6 7\n1 1 3\n2 1 3 0\n3 2 2 1 |", "line 5: no line end after the last line"},
        {"range-xor", "trailing blank", "3 3\n5 6 7 \n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 2: a space at the end of the line"},
        {"range-xor", "leading blank", "3 3\n 5 6 7\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 2, token 1: a space at the start"},
        {"range-xor", "blank line", "3 3\n5 6 7\n\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 3: a blank line"},
        {"range-xor", "blank line at the end", rangexor_ok + "\n", "line 6: a blank line"},
        {"range-xor", "plus sign", "3 3\n5 +6 7\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 2, token 2: a '+' sign in `+6`"},
        {"range-xor", "leading zero", "3 3\n5 6 07\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 2, token 3: a leading zero in `07`"},
        {"range-xor", "minus zero", "3 3\n5 -0 7\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 2, token 2: `-0`"},
        {"range-xor", "not a number", "3 3\n5 6 7\n1 1 3\n2 1 3 x\n3 2 2 1 |\n", "line 4, token 4: `x` is not an integer"},
        {"range-xor", "beyond 64 bits", "3 3\n5 6 99999999999999999999\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 2, token 3: `99999999999999999999` is beyond 64 bits"},
        {"range-xor", "extra token", "3 3\n5 6 7\n1 1 3 3\n2 1 3 0\n3 2 2 1 |\n", "line 3, token 4: an extra token `3`"},
        {"range-xor", "missing token", "3 3\n5 6\n1 1 3\n2 1 3 0\n3 2 2 1 |\n", "line 2, token 3: missing"},
        {"range-xor", "missing operator", "3 3\n5 6 7\n1 1 3\n2 1 3 0\n3 2 2 1\n", "line 5, token 5: missing"},
        {"range-xor", "missing line", "3 3\n5 6 7\n1 1 3\n2 1 3 0\n", "line 5: missing"},
        {"range-xor", "a line after the last", rangexor_ok + "1 1 1\n", "line 6: a line after the input's last"},
        // range-xor's limits, each bound broken by one.
        {"range-xor", "n below", "0 0\n", "line 1, token 1: n = 0 is below 1"},
        {"range-xor", "n above", "200001 0\n", "line 1, token 1: n = 200001 is above 200000"},
        {"range-xor", "q below", "1 -1\n0\n", "line 1, token 2: q = -1 is below 0"},
        {"range-xor", "q above", "1 50001\n0\n", "line 1, token 2: q = 50001 is above 50000"},
        {"range-xor", "a_i below", "2 0\n-2147483649 1\n", "line 2, token 1: a_i = -2147483649 is below -2147483648"},
        {"range-xor", "a_i above", "2 0\n1 2147483648\n", "line 2, token 2: a_i = 2147483648 is above 2147483647"},
        {"range-xor", "t below", "3 1\n5 6 7\n0 1 3\n", "line 3, token 1: t = 0 is below 1"},
        {"range-xor", "t above", "3 1\n5 6 7\n4 1 3\n", "line 3, token 1: t = 4 is above 3"},
        {"range-xor", "l below", "3 1\n5 6 7\n1 0 3\n", "line 3, token 2: l = 0 is below 1"},
        {"range-xor", "l above n", "3 1\n5 6 7\n1 4 4\n", "line 3, token 2: l = 4 is above n = 3"},
        {"range-xor", "l > r", "3 1\n5 6 7\n1 3 2\n", "line 3, token 3: r = 2 is below l = 3"},
        {"range-xor", "r above n", "3 1\n5 6 7\n1 1 4\n", "line 3, token 3: r = 4 is above n = 3"},
        {"range-xor", "x below", "3 1\n5 6 7\n2 1 3 -2147483649\n", "line 3, token 4: x = -2147483649 is below"},
        {"range-xor", "x above", "3 1\n5 6 7\n3 1 3 2147483648 ^\n", "line 3, token 4: x = 2147483648 is above"},
        {"range-xor", "bad operator", "3 1\n5 6 7\n3 1 3 1 ?\n", "line 3, token 5: op `?` is not one of = ^ | &"},
        {"range-xor", "operator of two bytes", "3 1\n5 6 7\n3 1 3 1 ^^\n", "line 3, token 5: op `^^` is not one of"},
        // quadrant-split, and its programs' narrower limits.
        {"quadrant-split", "odd n", "1\n1 1\n", "line 1, token 1: n = 1 is not a multiple of 2"},
        {"quadrant-split", "n below", "-2\n", "line 1, token 1: n = -2 is below 0"},
        {"quadrant-split", "n above", "200002\n", "line 1, token 1: n = 200002 is above 200000"},
        {"quadrant-split", "x_i below", "2\n-2147483649 1\n1 1\n", "line 2, token 1: x_i = -2147483649 is below"},
        {"quadrant-split", "y_i above", "2\n1 1\n1 2147483648\n", "line 3, token 2: y_i = 2147483648 is above"},
        {"quadrant-split", "a point on two lines", "2\n1\n1\n1 1\n", "line 2, token 2: missing"},
        {"quadrant-split", "two points on a line", "2\n1 1 2 2\n", "line 2, token 3: an extra token"},
        {"quadsplit-c", "n above quadsplit-c's", "3002\n", "line 1, token 1: n = 3002 is above 3000"},
        {"quadsplit-b", "x_i below quadsplit-b's", "2\n-1 1\n1 1\n", "line 2, token 1: x_i = -1 is below 0"},
        {"quadsplit-b", "y_i above quadsplit-b's", "2\n1 1000000001\n1 1\n", "line 2, token 2: y_i = 1000000001 is above 1000000000"},
        // window-sum, and window-sum's 32-bit values.
        {"window-sum", "n below", "-1 10 2\n", "line 1, token 1: n = -1 is below 0"},
        {"window-sum", "n above", "1000001 10 2\n", "line 1, token 1: n = 1000001 is above 1000000"},
        {"window-sum", "L below", "1 0 2\n1\n", "line 1, token 2: L = 0 is below 1"},
        {"window-sum", "L above", "1 2147483648 2\n1\n", "line 1, token 2: L = 2147483648 is above 2147483647"},
        {"window-sum", "W below", "1 10 0\n1\n", "line 1, token 3: W = 0 is below 1"},
        {"window-sum", "W above", "1 10 2147483648\n1\n", "line 1, token 3: W = 2147483648 is above 2147483647"},
        {"window-sum", "a_i below", "3 10 2\n4 0 4\n", "line 2, token 2: a_i = 0 is below 1"},
        {"window-sum", "a_i beyond 64 bits", "1 10 2\n9223372036854775808\n", "line 2, token 1: `9223372036854775808` is beyond 64 bits"},
        {"window-sum", "a blank line for no values", "0 10 2\n\n", "line 2: a blank line"},
        {"minwindow", "sums beyond 64 bits", "2 10 2\n9223372036854775807 9223372036854775806\n", "line 2: the values take minwindow's 64-bit sums beyond 64 bits"},
        {"window-sum", "values on two lines", "2 10 2\n1\n2\n", "line 2, token 2: missing"},
        {"window-sum", "a_i above window-sum's", "1 10 2\n2147483648\n", "a_i = 2147483648 is above 2147483647"},
        {"minwindow", "a_i below minwindow's", "1 10 2\n-1\n", "line 2, token 1: a_i = -1 is below 1"},
        // tube-sort.
        {"tube-sort", "n below", "-1\n", "line 1, token 1: n = -1 is below 0"},
        {"tube-sort", "n above", "200001\n", "line 1, token 1: n = 200001 is above 200000"},
        {"tube-sort", "colour below", "2\n1 0\n2 2\n", "line 2, token 2: x, y = 0 is below 1"},
        {"tube-sort", "colour above n", "2\n1 3\n2 2\n", "line 2, token 2: x, y = 3 is above n = 2"},
        {"tube-sort", "a colour on a third ball", "2\n1 1\n1 2\n", "line 3, token 1: colour 1 on a third ball"},
        {"tube-sort", "a tube of one ball", "2\n1 1\n2\n", "line 3, token 2: missing"},
        // ring-walk.
        {"ring-walk", "n below", "0\nabc\nab\n", "line 1, token 1: n = 0 is below 1"},
        {"ring-walk", "n above |s|", "4\nabc\nab\n", "line 1, token 1: n = 4 is above |s| = 3"},
        {"ring-walk", "|s| above", "1\n" + std::string(1000001, 'a') + "\nab\n", "line 2, token 1: |s| = 1000001 is above 1000000"},
        {"ring-walk", "|t| above", "1\nab\n" + std::string(1000001, 'a') + "\n", "line 3, token 1: |t| = 1000001 is above 1000000"},
        {"ring-walk", "a blank in a word", "3\nabc\nab c\n", "line 3, token 2: an extra token `c`"},
        {"ring-walk", "a tab in a word", "3\nab\tc\nab\n", "line 2, token 1: a tab"},
        {"ring-walk", "an empty word", "3\nabc\n\n", "line 3: a blank line"},
        {"ring-walk", "no query word", "3\nabc\n", "line 3: missing"},
        {"ring-walk", "a control byte in a word", "1\nab\x01\nab\n", "line 2, token 1: character 3, 0x01, is not allowed"},
        {"ring-walk", "a byte above 127", "1\nab\nb\xff\n", "line 3, token 1: character 2, 0xff, is not allowed"},
        // min-subsets.
        {"min-subsets", "n below", "-1\n", "line 1, token 1: n = -1 is below 0"},
        {"min-subsets", "n above", "27\n", "line 1, token 1: n = 27 is above 26"},
        {"min-subsets", "leading zero", "07\n", "line 1, token 1: a leading zero in `07`"},
        {"min-subsets", "two values", "7 7\n", "line 1, token 2: an extra token"},
        // stamp-cover.
        {"stamp-cover", "n below", "0 3\n", "line 1, token 1: n = 0 is below 1"},
        {"stamp-cover", "n above", "1009 1\n", "line 1, token 1: n = 1009 is above 1008"},
        {"stamp-cover", "m below", "1 0\n", "line 1, token 2: m = 0 is below 1"},
        {"stamp-cover", "m above", "1 1009\n" + std::string(1009, '.') + "\n", "line 1, token 2: m = 1009 is above 1008"},
        {"stamp-cover", "a short row", "2 3\n.#\n##.\n", "line 2, token 1: a row of 2 cells (m = 3)"},
        {"stamp-cover", "a long row", "2 3\n.#.\n##..\n", "line 3, token 1: a row of 4 cells (m = 3)"},
        {"stamp-cover", "cells apart", "2 3\n. # .\n##.\n", "line 2, token 2: an extra token"},
        {"stamp-cover", "a tab among the cells", "2 3\n.\t.\n##.\n", "line 2, token 1: a tab"},
        {"stamp-cover", "a CR among the cells", "2 3\n.#.\r\n##.\n", "line 2, token 1: a carriage return at the line end"},
        {"stamp-cover", "a missing row", "2 3\n.#.\n", "line 3: missing"},
        {"stamp-cover", "a mark other than #", "2 3\n.#.\n#x.\n", "line 3, token 1: character 2, `x`, is not allowed"},
        {"stamp-cover", "a NUL mark", std::string("1 2\n.\0\n", 7), "line 2, token 1: character 2, 0x00, is not allowed"},
    };
    return rows;
}

// Runs the whole table through input_fault, which returns an empty result for an accepted text and
// the reason for a refused one. Both the wording and the position in the reason are pinned, so
// changing a message in a validator means changing its rows here.
TEST(ValidateStatement, RefusesEachFaultWithItsReason)
{
    for (const fault_row& row : statement_faults()) {
        const auto why = problems::input_fault(target(row.target), domain::statement, row.text);
        // Fatal, since the checks below dereference `why`. An accepted text therefore ends the
        // test and leaves the rows after it unchecked, while a wrong reason lets the loop carry
        // on.
        ASSERT_TRUE(why.has_value()) << row.target << " / " << row.name << ": accepted";
        EXPECT_NE(why->find(row.reason), std::string::npos)
            << row.target << " / " << row.name << ": the reason is \"" << *why << "\", expected \"" << row.reason
            << "\"";
        // The command-line tool puts the reason on a single line of standard error, so a reason
        // must not carry a raw line end, even when it quotes a piece of the input.
        EXPECT_EQ(why->find('\n'), std::string::npos) << row.target << " / " << row.name << ": " << *why;
    }
}

// The same texts with the fault taken out (and the limits' edges themselves) pass.
TEST(ValidateStatement, AcceptsTheEdgesOfEveryLimit)
{
    const std::vector<std::pair<const char*, std::string>> rows = {
        {"range-xor", rangexor_ok},
        {"range-xor", "1 0\n-2147483648\n"},
        {"range-xor", "2 1\n2147483647 0\n3 2 2 -2147483648 &\n"},
        {"quadrant-split", "0\n"},
        {"quadrant-split", "2\n-2147483648 2147483647\n2147483647 -2147483648\n"},
        {"quadsplit-b", "2\n0 1000000000\n0 -5\n"},
        {"window-sum", "0 1 1\n"},
        {"window-sum", "1 2147483647 2147483647\n2147483647\n"},
        {"minwindow", "1 10 2\n9223372036854775000\n"},
        {"tube-sort", "0\n"},
        {"tube-sort", "2\n1 2\n2 1\n"},
        {"ring-walk", "3\nabc\nabca\n"},
        {"ring-walk", "1\n!~\n~\n"},
        {"min-subsets", "0\n"},
        {"min-subsets", "26\n"},
        {"stamp-cover", "1 1\n#\n"},
        {"stamp-cover", "2 3\n.#.\n##.\n"},
    };
    for (const auto& [name, text] : rows) {
        const auto why = problems::input_fault(target(name), domain::statement, text);
        // The streamed message is evaluated when the check fails, which is just when `why` holds a
        // reason, so the dereference needs no guard of its own.
        EXPECT_FALSE(why) << name << ": " << problems::shown(text) << " refused: " << *why;
    }
}

// The examples that show a program's own edges, outside the statement.
const std::set<std::string> examples_outside_the_statement = {
    "rangexor.in",        // l = 0 and an empty range
    "rangexor.ops.in",    // the operator `?`
    "quadsplit.odd.in",   // odd n
    "minwindow.zero.in",  // a value 0
};

// Walks every package's examples folder in the source tree and judges each .in file by the
// problem's statement, not by the limits of a single program. A file on the list above has to fail
// the statement and pass the program domain; any other file has to pass the statement.
TEST(ValidateStatement, TheRoomsExamplesThatKeepToTheStatementPass)
{
    std::size_t kept = 0;
    for (const problems::package* p : problems::packages()) {
        const problems::target t = target(p->problem.name);
        const fs::path dir = fs::path(SUITE_SOURCE_DIR) / problems::room_folder(*p) / "examples";
        // Looks at the folder itself and not at subfolders, in no particular order. A folder that
        // does not exist throws, which fails the test.
        for (const auto& entry : fs::directory_iterator(dir)) {
            if (entry.path().extension() != ".in") {
                continue;
            }
            // Binary mode hands the bytes over unchanged. The statement's layout rules cover
            // carriage returns and line ends, so a translating read could hide a fault.
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // The list of exceptions is keyed by the bare file name, without its room. An example
            // in another room with the same name as a listed one would be held to the exception's
            // rules too.
            const std::string file = entry.path().filename().string();
            const auto why = problems::input_fault(t, domain::statement, text.str());
            if (examples_outside_the_statement.count(file)) {
                // Checked in this direction as well so that the list cannot keep an example that
                // has since been brought within the statement.
                EXPECT_TRUE(why) << file << " keeps to the statement now: take it off the list";
                // Being outside the statement is allowed for showing how a program treats an edge,
                // so the program must at least be able to read the text.
                EXPECT_FALSE(problems::input_fault(t, domain::program, text.str())) << file;
            } else {
                EXPECT_FALSE(why) << file << ": " << *why;
                // Counts the files examined under the statement, whether or not they passed;
                // listed exceptions are not included.
                ++kept;
            }
        }
    }
    // A floor against an empty pass: if the folders held no .in files, the loops would check
    // nothing and the test would still succeed.
    EXPECT_GE(kept, 20u);
}

// Every target: the problems and each of their programs.
std::vector<problems::target> every_target()
{
    // Each problem comes directly before its programs. The names go through target(), so one that
    // is listed but cannot be looked up is reported as a failure.
    std::vector<problems::target> out;
    for (const problems::problem_info& p : problems::problem_list()) {
        out.push_back(target(p.name));
        for (std::string_view program : p.programs) {
            out.push_back(target(program));
        }
    }
    return out;
}

std::string name_of(const problems::target& t)
{
    // `program` is null for a target that stands for the problem itself.
    return std::string(t.program ? t.program->name : t.problem->name);
}

// instance-gen's output of each domain, at sizes from the smallest to the full size's
// large cases, passes that domain's validator.
TEST(ValidateGenerated, EveryShapeSeedAndSizePasses)
{
    // For each target and domain, every shape is tried at five sizes with six seeds, plus one
    // large case: a problem with ten shapes gets 300 texts per domain before the large one. A new
    // shape, problem or program is covered without touching this test, and adds to its running
    // time accordingly.
    for (const problems::target& t : every_target()) {
        const problems::dims top = problems::largest(t);
        // The last size is the target's own maximum where that is under 60, and 60 otherwise, in
        // each dimension. The small sizes are not adapted to the target: 1 and 5 are odd while
        // quadrant-split's statement wants an even n, so generate() has to turn such requests into
        // valid input.
        const std::vector<problems::dims> sizes = {
            {1, 1}, {2, 3}, {5, 5}, t.problem->usual, {std::min<std::int64_t>(top.first, 60), std::min<std::int64_t>(top.second, 60)}};
        for (const domain d : {domain::statement, domain::program}) {
            const char* domain_name = d == domain::statement ? "statement" : "program";
            for (std::size_t shape = 0; shape < problems::shapes(*t.problem).size(); ++shape) {
                for (const problems::dims size : sizes) {
                    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
                        // The text depends on exactly the values that the failure message spells
                        // out as options, so a failing case can be made again from the message.
                        const std::string text = problems::generate(t, seed, size, shape, d);
                        const auto why = problems::input_fault(t, d, text);
                        // Stops at the first refused text, as one broken generator would otherwise
                        // repeat its failure over shapes, sizes and seeds.
                        ASSERT_FALSE(why) << name_of(t) << " --domain " << domain_name << " --shape "
                                          << problems::shapes(*t.problem)[shape].name << " --size " << size.first
                                          << "," << size.second << " --seed " << seed << ": " << *why << "\n"
                                          << problems::shown(text);
                    }
                }
            }
            // Outside the shape and size loops, since generate_large takes neither. Its failure
            // message gives the reason without the text.
            const auto why = problems::input_fault(t, d, problems::generate_large(t, 1, d));
            EXPECT_FALSE(why) << name_of(t) << " --large --domain " << domain_name << ": " << *why;
        }
    }
}

// The program domain reads tokens as the programs do (any blanks, '+', leading zeros)
// and refuses what they refuse.
TEST(ValidateProgram, ReadsAsTheProgramsAndRefusesWhatTheyRefuse)
{
    // The first row packs many liberties into one text: a tab, a CRLF, `+5`, `06`, a trailing
    // blank, a blank line, l = 0 with r = 4 beyond n = 3, the operator `?` and text after the last
    // query. The others show an odd n, values of 0 and below, a negative n with all words on one
    // line, and a lone 0 with no m.
    const std::vector<std::pair<const char*, std::string>> accepted = {
        {"range-xor", "3\t3\r\n+5 06 7 \n\n1 0 4\n2 1 3 0\n3 2 2 1 ?\ntrailing"},
        {"quadrant-split", "3\n1 1\n2 2\n3 3\n"},
        {"window-sum", "3 7 3\n3 0 -5\n"},
        {"ring-walk", "-5 abc   ab"},
        {"stamp-cover", "0"},
    };
    for (const auto& [name, text] : accepted) {
        const auto why = problems::input_fault(target(name), domain::program, text);
        EXPECT_FALSE(why) << name << ": " << problems::shown(text) << " refused: " << *why;
        // Each text must also fail the statement; otherwise it would show nothing about how the
        // two domains differ.
        EXPECT_TRUE(problems::input_fault(target(name), domain::statement, text)) << name;
    }
    // What stays refused even in the looser domain: input that ends early, tokens that are not
    // numbers, values too wide for the program's type, and sizes or colours out of its range. Note
    // ring-walk: n = 4 is refused for a word of three letters, though n = -5 is accepted above.
    // Just the refusal is checked here, not its reason.
    const std::vector<std::pair<const char*, std::string>> refused = {
        {"range-xor", ""},
        {"range-xor", "3 1\n5 6 7\n1 1"},
        {"range-xor", "-1 0\n"},
        {"range-xor", "1 0\n2147483648\n"},
        {"quadrant-split", "2\n1 x\n"},
        {"quadsplit-b", "2\n1 1\n"},
        {"window-sum", "2 7 3\n3\n"},
        {"window-sum", "1 7 3\n2147483648\n"},
        {"minwindow", "2 10 2\n9223372036854775807 9223372036854775806\n"},
        {"tube-sort", "2\n1 1\n1 2\n"},
        {"tube-sort", "2\n1 3\n2 2\n"},
        {"ring-walk", "4 abc ab"},
        {"ring-walk", "3 abc"},
        {"min-subsets", "27"},
        {"stamp-cover", "2 2\n..\n."},
        {"stamp-cover", "1009 1\n"},
    };
    for (const auto& [name, text] : refused) {
        EXPECT_TRUE(problems::input_fault(target(name), domain::program, text))
            << name << ": " << problems::shown(text) << " accepted";
    }
}

// The tool as a user runs it.
support::run_result validate(const std::string& input, std::vector<std::string> args)
{
    support::run_options options;
    // The arguments are the options after the tool's name; the text to judge is passed separately
    // as the tool's input.
    options.args = std::move(args);
    return support::run("solver-validate", input, options);
}

// Pins the statuses scripts rely on: 42 for accepted and 43 for refused by default, 0 and 1 with
// --exit-zero, and 2 for a usage error. Without --domain the tool judges by the statement, which
// is why l = 0 gives 43 on its own and 42 with the program domain.
TEST(SolverValidate, ExitStatusesOfBothConventions)
{
    struct row {
        std::vector<std::string> args;
        std::string input;
        int status;
        std::string err;   // a piece of standard error ("": empty)
    };
    const std::vector<row> rows = {
        {{"range-xor"}, rangexor_ok, 42, ""},
        {{"range-xor", "--domain", "statement"}, rangexor_ok, 42, ""},
        {{"range-xor"}, "3 3\n5 6 7 \n", 43, "solver-validate: line 2: a space at the end of the line\n"},
        {{"range-xor", "--exit-zero"}, rangexor_ok, 0, ""},
        {{"range-xor", "--exit-zero"}, "3 1\n5 6 7\n1 0 4\n", 1, "solver-validate: line 3, token 2: l = 0 is below 1"},
        {{"range-xor", "--domain=program"}, "3 1\n5 6 7\n1 0 4\n", 42, ""},
        // The README's example, word for word.
        {{"range-xor"}, "3 1\n5 6 7\n1 0 3\n", 43,
         "solver-validate: line 3, token 2: l = 0 is below 1 (1 \u2264 l \u2264 n)\n"},
        {{"range-xor", "--domain", "program"}, "3 1\n5 6 7\n1 0 3\n", 42, ""},
        {{"range-xor", "--domain", "program", "--exit-zero"}, "3 1\n", 1, "solver-validate: "},
        {{"quadsplit-c"}, "3002\n", 43, "n = 3002 is above 3000"},
        {{"quadrant-split"}, "3002\n", 43, "line 2: missing"},
        // A quoted token's control bytes are escaped: the reason stays one line.
        {{"range-xor"}, "3 1\n5 6 7\n3 1 3 1 \x1b\n", 43, "op `\\x1b` is not one of"},
        {{}, "", 2, "solver-validate: no PROBLEM given"},
        {{"range-xor", "tube-sort"}, "", 2, "solver-validate: one PROBLEM only"},
        {{"nonesuch"}, "", 2, "solver-validate: unknown problem or program 'nonesuch'"},
        {{"range-xor", "--domain", "bogus"}, "", 2, "solver-validate: --domain is statement or program"},
        {{"range-xor", "--domain"}, "", 2, "solver-validate: "},
    };
    for (const row& r : rows) {
        const support::run_result got = validate(r.input, r.args);
        // Joined just for the failure messages, so that a failing row can be told from its
        // neighbours.
        std::string shown_args;
        for (const std::string& a : r.args) {
            shown_args += " " + a;
        }
        EXPECT_EQ(got.status, r.status) << "solver-validate" << shown_args << "\n" << got.err;
        // Holds for every row, refusals and usage errors included: the verdict is the exit status
        // and the explanation goes to standard error.
        EXPECT_TRUE(got.out.empty()) << shown_args << ": " << got.out;
        // An empty `err` is a demand for silence. It needs its own branch because searching for an
        // empty string succeeds in any output.
        if (r.err.empty()) {
            EXPECT_TRUE(got.err.empty()) << shown_args << ": " << got.err;
        } else {
            EXPECT_NE(got.err.find(r.err), std::string::npos) << shown_args << ": " << got.err;
            // Exactly one line end, so neither a second message nor a raw control byte from the
            // input can split the line. In the `\x1b` row the escape byte must come out as the
            // four characters shown in its expected text.
            EXPECT_EQ(std::count(got.err.begin(), got.err.end(), '\n'), 1) << shown_args << ": " << got.err;
        }
    }
}

}  // namespace
