// The ring-walk problem package: its one program and the hooks over instances.hpp and
// oracle.hpp (package.cpp).
#pragma once

#include "toolkit/package.hpp"

namespace ring_package {

const problems::package& package();

}  // namespace ring_package
