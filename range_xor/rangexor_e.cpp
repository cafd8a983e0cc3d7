// rangexor-e: range sums of (a_p XOR p) under range assign / AND / OR / XOR, 15 bit planes,
// both update kinds tagged: every query costs 15 tree operations of O(log n). Prints
// what rangexor-a and rangexor-b print.
// Input, output, limits and memory: see driver.hpp and the README.
#include "driver.hpp"

int main() { return rangexor::main_of<15, rangexor::update_form::tagged>("rangexor-e"); }
