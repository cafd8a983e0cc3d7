// rangexor-c: range sums of (a_p XOR p) under range assign / AND / OR / XOR, 17 bit planes
// (bits 0..16 of values, operands and indices count). Covered nodes are tagged for both
// update kinds: every query costs 17 tree operations of O(log n).
// Input, output, limits and memory: see driver.hpp and the README.
#include "driver.hpp"

int main() { return rangexor::main_of<17, rangexor::update_form::tagged>("rangexor-c"); }
