// What both range-XOR trees share about walking their nodes: where a node's interval
// splits, and the marker for the small steps that must be inlined into their callers.
#pragma once

#include <cstdint>

#if defined(__GNUC__)
#define RANGEXOR_INLINE [[gnu::always_inline]] inline
#else
#define RANGEXOR_INLINE inline
#endif

namespace rangexor {

// The point (l + r) / 2 where a node's interval splits. Node intervals are never
// negative, so the halving is a shift: a signed division would add a rounding fix-up
// at every node entered.
RANGEXOR_INLINE constexpr std::int32_t midpoint(std::int32_t l, std::int32_t r)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(l + r) >> 1);
}

}  // namespace rangexor
