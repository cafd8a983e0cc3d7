// The min-subsets problem package: its one program and the hooks over instances.hpp,
// oracle.hpp and large_outputs.hpp (package.cpp).
#pragma once

#include "toolkit/package.hpp"

namespace min_subsets_package {

const problems::package& package();

}  // namespace min_subsets_package
