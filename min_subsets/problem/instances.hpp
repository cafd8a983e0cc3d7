// Min-subsets instances: the one number n, its text, reading a text back as min-subsets
// must (the validator), and the smaller n a shrinker tries. GTest-free.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "min_subsets/problem/validator.hpp"
#include "toolkit/instance_kit.hpp"

namespace min_subsets_instances {

using min_subsets_validator::instance;   // n

inline std::string render(const instance& in) { return std::to_string(in.n) + "\n"; }

enum class shape { any, count };

// The shapes, each with its name and what it hits, in the enum's order (the first is the
// default); the generator makes the value of the row a name picks.
inline constexpr instance_kit::shape_entry<shape> shape_table[] = {
    {shape::any, "any", "n itself (0 .. 26): the whole instance"},
};
static_assert(instance_kit::in_enum_order(shape_table), "shape_table has one row for each shape before count, in the enum's order");

inline const std::vector<instance_kit::shape_info>& shapes()
{
    static const std::vector<instance_kit::shape_info> list = instance_kit::shape_list(shape_table);
    return list;
}

inline instance make(std::int64_t n) { return {static_cast<std::int32_t>(n)}; }

// The text as min-subsets must read it: the validator's verdict, one n in 0 .. 26.
inline instance_kit::parsed<instance> parse(std::string_view text) { return min_subsets_validator::validate(text); }

template <class Emit>
bool smaller(const instance& in, Emit&& emit)
{
    for (std::int64_t y : instance_kit::smaller_numbers(in.n)) {
        if (emit(make(y))) {
            return true;
        }
    }
    return false;
}

}  // namespace min_subsets_instances
