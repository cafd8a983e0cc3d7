// rangexor-b: range sums of (a_p XOR p) under range assign / AND / OR / XOR, 15 bit planes.
// Revision b: a flip walks down to every block it covers (no tag on covered nodes), so
// in plane 0 it costs the length of its range; assignments are tagged, O(log n).
// Input, output, limits and memory: see driver.hpp and the README.
#include "driver.hpp"

int main() { return rangexor::main_of<15, rangexor::update_form::untagged_inverse>("rangexor-b"); }
