// rangexor-d: the same solver as rangexor-c (17 bit planes, both update kinds tagged),
// kept as its own program; it prints exactly what rangexor-c prints.
// Input, output and limits: see driver.hpp and the README.
#include "driver.hpp"

int main() { return rangexor::main_of<17, rangexor::update_form::tagged>("rangexor-d"); }
