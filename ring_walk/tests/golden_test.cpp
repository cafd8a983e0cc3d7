// Exact answers of ring-walk on hand-worked instances, and its reports on input it
// cannot take.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

using namespace std::string_literals;

// The rows pin down that the query is tested pair by pair, not as a path along the ring: with 4,
// abcb the steps are ab, bc, cb and the wrap ba, so abab passes although the ring never reads abab
// in a row.
TEST(RingWalkGolden, HandWorkedInstances)
{
    // The s suffix matters for the NUL row: a plain literal turned into std::string stops at its
    // first NUL, while the suffix keeps the full length. The rows 128 apart catch an index that
    // drops the top bit: 01 02 gives 258, 81 82 gives 33154.
    support::expect_golden("ring-walk", {
        {"one-character query on the ring", "3\nabc\nb\n", "YES\n"},
        {"one-character query off the ring", "3\nabc\nz\n", "YES\n"},
        {"last step wraps to the first character", "3\nabc\nabca\n", "YES\n"},
        {"steps only go forward", "3\nabc\nacb\n", "NO\n"},
        {"no step from a to itself", "3\nabc\naa\n", "NO\n"},
        {"one-character ring steps to itself", "1\na\naaaa\n", "YES\n"},
        {"one-character ring has no other step", "1\na\nab\n", "NO\n"},
        {"alternating ring", "4\nabab\nbabababa\n", "YES\n"},
        {"pairs are tested one by one", "4\nabcb\nabab\n", "YES\n"},
        {"n = 0 has no steps", "0\nab\nab\n", "NO\n"},
        {"n = 0, one-character query", "0\nab\nq\n", "YES\n"},
        {"negative n has no steps", "-7 abc ab", "NO\n"},
        {"negative n, one-character query", "-7 abc a", "YES\n"},
        // With n below the length only the first n steps count, and never the wrap.
        {"short n keeps the first steps", "2\nabc\nabc\n", "YES\n"},
        {"short n drops the wrap", "2\nabc\nca\n", "NO\n"},
        {"short n drops later steps", "1\nabc\nbc\n", "NO\n"},
        {"first missing pair ends the scan", "3 abc abxxxxxx", "NO\n"},
        {"blanks of every kind between tokens", " \t3\r\n\vabc\f\n\n cab ", "YES\n"},
        {"bytes above 127 with the wrap", "2\n\xff\x80\n\x80\xff\x80\n"s, "YES\n"},
        {"bytes above 127, wrap dropped", "1\n\xff\x80\n\x80\xff\n"s, "NO\n"},
        {"bytes 128 apart are different", "1\n\x01\x02\n\x81\x82\n"s, "NO\n"},
        {"bytes 128 apart, the other way", "1\n\x81\x82\n\x01\x02\n"s, "NO\n"},
        {"NUL is a character", "2\na\0\n\0a\0\n"s, "YES\n"},
    });
}

// The expected texts are fragments of the message, so n = 4 with abc matches on its tail, "larger
// than the ring word's length 3".
TEST(RingWalkBadInput, ReportedOnOneLineWithStatusOne)
{
    // A query word is needed even when n = 0, because the program reads it before looking at any
    // step. The huge n fits in 64 bits, so it is the length check, made before the step loop, that
    // stops it.
    support::expect_rejected("ring-walk", {
        {"nothing at all", "", "no input: it reads one instance on standard input"},
        {"word for n", "abc abc ab", "n is not an integer"},
        {"n beyond 64 bits", "99999999999999999999 abc ab", "does not fit in 64 bits"},
        {"no ring word", "3\n", "input ends before the ring word"},
        {"no query word", "3\nabc\n", "input ends before the query word"},
        {"no query word with n = 0", "0\nabc\n", "input ends before the query word"},
        {"n beyond the ring word", "4\nabc\nab\n", "larger than the ring word's length 3"},
        {"huge n", "1000000000000 a a", "larger than the ring word's length 1"},
    });
}

}  // namespace
