// The range-XOR problem package: the five revisions, the planes each keeps, where they
// agree, and the hooks over instances.hpp and oracle.hpp (package.cpp).
#pragma once

#include "toolkit/package.hpp"

namespace rangexor_package {

const problems::package& package();

}  // namespace rangexor_package
