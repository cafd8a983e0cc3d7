// The operation pending at a node of either range-XOR tree.
#pragma once

#include <cstdint>

#include "suite/bits.hpp"

namespace rangexor {

// Two bytes. At most one of the two is ever set: every path that sets one clears or
// folds the other, and both trees' push relies on that.
struct lazy_tag {
    std::int8_t assign = -1;   // -1: nothing to assign; 0 or 1: the whole interval becomes this bit
    bool flip = false;         // the whole interval is to be inverted

    // The tag a child holds after its parent hands it a flip: a flip of a pending
    // assignment is the opposite assignment; two flips cancel.
    void add_flip()
    {
        if (assign != -1) {
            assign = static_cast<std::int8_t>(1 - assign);
        } else {
            flip = !flip;
        }
    }

    // Whether anything is pending, read as one 16-bit word: the test every push starts with.
    bool pending() const { return suite::bit_cast<std::uint16_t>(*this) != suite::bit_cast<std::uint16_t>(lazy_tag{}); }
};

static_assert(sizeof(lazy_tag) == 2);

}  // namespace rangexor
