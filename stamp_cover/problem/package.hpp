// The stamp-cover problem package: its one program and the hooks over instances.hpp and
// oracle.hpp (package.cpp).
#pragma once

#include "toolkit/package.hpp"

namespace stamp_package {

const problems::package& package();

}  // namespace stamp_package
