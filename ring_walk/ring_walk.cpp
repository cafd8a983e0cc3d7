// ring-walk: does every pair of neighbouring characters of a query word occur, in the
// same order, at two neighbouring positions of a ring read forward?
//
// Input: n, then the ring word, then the query word (blank-delimited words; any bytes
// other than blanks are characters). The ring word's last character is followed by its
// first, but only the first n steps count: step i goes from r[i] to r[i+1] with the
// first character appended, for i = 0 .. n-1. So the step back from the last character
// to the first exists only when n equals the word's length; n <= 0 gives no steps.
// Output: "YES\n" when every adjacent pair of the query is a step (always for a
// one-character query), "NO\n" otherwise.
// Limits: n at most the ring word's length; both words must be present.
// Cost: O(n + |q|) after reading; the steps are held as one bit per ordered byte pair.
#include <bitset>
#include <cstdint>
#include <iostream>
#include <string>

#include "suite/input.hpp"

namespace {

// Stream set-up hook of the family; this program keeps the default streams.
[[maybe_unused]] void mcin() {}

// Index of the ordered pair (a, b) among all 256 x 256 byte pairs.
std::size_t pair_index(char a, char b)
{
    return static_cast<std::size_t>(static_cast<unsigned char>(a)) << 8 | static_cast<unsigned char>(b);
}

}  // namespace

int main()
{
    return suite::run_guarded("ring-walk", [] {
        const auto n = suite::read_int<std::int64_t>(std::cin, "n");
        std::string r = suite::read_word(std::cin, "the ring word");
        // Steps past the word's end would read beyond it.
        suite::require(n <= static_cast<std::int64_t>(r.size()),
                       "n = " + std::to_string(n) + " is larger than the ring word's length " +
                           std::to_string(r.size()));
        const std::string q = suite::read_word(std::cin, "the query word");

        r.push_back(r.front());   // a read word is never empty
        // The set of steps: each ordered pair held once, however often it occurs.
        std::bitset<1 << 16> steps;
        for (std::int64_t i = 0; i < n; ++i) {
            steps.set(pair_index(r[i], r[i + 1]));
        }

        if (q.size() == 1) {
            std::cout << "YES\n";
            return;
        }
        for (std::size_t j = 0; j + 1 < q.size(); ++j) {
            if (!steps.test(pair_index(q[j], q[j + 1]))) {
                std::cout << "NO\n";
                return;
            }
        }
        std::cout << "YES\n";
    });
}
