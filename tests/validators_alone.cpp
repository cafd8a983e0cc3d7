// Every room's validator compiled on its own, with the top folder as the only include
// path and without the programs' common/ folder: a validator that reached for a program's
// header or the shared reader (common/suite/input.hpp) would no longer compile here.
#include "min_subsets/problem/validator.hpp"
#include "quadrant_split/problem/validator.hpp"
#include "range_xor/problem/validator.hpp"
#include "ring_walk/problem/validator.hpp"
#include "stamp_cover/problem/validator.hpp"
#include "tube_sort/problem/validator.hpp"
#include "window_sum/problem/validator.hpp"
