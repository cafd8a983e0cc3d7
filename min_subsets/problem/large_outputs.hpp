// The outputs for the largest n, written once by the plain loop of oracle.hpp (which
// takes seconds there, and much longer under the sanitizers); the slow test walks every
// mask again and checks that they still hold.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace min_subsets_oracle {

struct stored_output {
    std::int32_t n;
    std::string output;
};

// Names the case in test listings.
inline void PrintTo(const stored_output& s, std::ostream* os) { *os << "n = " << s.n; }

inline const std::vector<stored_output>& large_outputs()
{
    static const std::vector<stored_output> table = {
        {23, "4\n15 18 20 22 \n"},
        {24, "2\n18 20 \n"},
        {25, "3\n18 20 24 \n"},
        {26, "3\n19 21 24 \n"},
    };
    return table;
}

// Below this n the tests run the plain loop themselves.
constexpr std::int32_t first_stored_n = 23;

}  // namespace min_subsets_oracle
