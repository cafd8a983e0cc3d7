// The window-sum problem package: minwindow and window-sum, how each reads, minwindow's
// exactness rule, where they agree, and the hooks over instances.hpp and oracle.hpp
// (package.cpp).
#pragma once

#include "toolkit/package.hpp"

namespace window_package {

const problems::package& package();

}  // namespace window_package
