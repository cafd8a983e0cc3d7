// The quadrant-split problem package: the three programs, how each reads, quadsplit-b's
// bounds, where they agree, and the hooks over instances.hpp and oracle.hpp (package.cpp).
#pragma once

#include "toolkit/package.hpp"

namespace quadsplit_package {

const problems::package& package();

}  // namespace quadsplit_package
