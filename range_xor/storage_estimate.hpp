// The memory a range-XOR run's trees take, in one place for the programs, which refuse an
// n whose trees would not fit this machine, and for the validator, which must refuse the
// same texts and no others. It depends on nothing, so the validator includes it without
// the programs' reading code.
#pragma once

#include <cstdint>

namespace rangexor_storage {

// The bytes the trees of one run take for u padded positions and `planes` bit planes, a
// little above what they are measured to take: about 12 per padded position for each
// plane (the block trees' counts and tags) and about 130 per padded position for all
// planes together (the block objects and the plane trees' upper levels, mostly in the
// planes of small blocks).
inline std::uint64_t estimate(std::uint64_t u, int planes)
{
    return u * (12u * static_cast<std::uint64_t>(planes) + 144u);
}

}  // namespace rangexor_storage
