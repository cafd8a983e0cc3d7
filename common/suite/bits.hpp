// The bit operations of <bit> that the programs use, under names of their own, so that
// a program's source still builds as C++17: a contest system builds a submitted file
// with its own compiler settings, and g++ 12 without -std reads C++17 (gnu++17). Built
// as C++20, each name is the standard function itself; built as C++17, a short
// equivalent of it for the types the programs pass.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#if __cplusplus >= 202002L
#include <bit>
#endif

namespace suite {

#if defined(__cpp_lib_bit_cast) && defined(__cpp_lib_bitops) && defined(__cpp_lib_int_pow2)

using std::bit_cast;
using std::bit_ceil;
using std::countr_zero;
using std::popcount;

#else

template <class To, class From>
To bit_cast(const From& from) noexcept
{
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
}

// The least power of two at or above x (1 for 0 and 1), for unsigned x.
template <class T>
constexpr T bit_ceil(T x) noexcept
{
    static_assert(std::is_unsigned_v<T>);
    T power = 1;
    while (power < x) {
        power <<= 1;
    }
    return power;
}

constexpr int countr_zero(std::uint32_t x) noexcept { return x == 0 ? 32 : __builtin_ctz(x); }
constexpr int popcount(std::uint32_t x) noexcept { return __builtin_popcount(x); }

#endif

}  // namespace suite
