// plain-min-subsets: min-subsets' output by walking each of the 2^n masks through all n
// positions, the cost the split enumeration is measured against. Same input, same output,
// same stream set-up; a benchmark helper, not a deliverable.
#include <iostream>

#include "min_subsets/problem/oracle.hpp"
#include "suite/input.hpp"

int main()
{
    suite::decouple_streams();
    return suite::run_guarded("plain-min-subsets", [] {
        const auto n = suite::read_int<std::int32_t>(std::cin, "n");
        suite::require(0 <= n && n <= 26, "n must be between 0 and 26, got " + std::to_string(n));
        std::cout << min_subsets_oracle::output(n);
    });
}
