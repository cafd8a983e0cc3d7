/*
 * Steps a 64-bit counter and scrambles it into random words, from which uniform draws unbiased
 * integers and chance draws its yes or no.
 */
#include "toolkit/rng.hpp"

namespace support {

std::uint64_t rng::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::int64_t rng::uniform(std::int64_t lo, std::int64_t hi)
{
    // Unsigned arithmetic avoids signed overflow on wide ranges; lo must not exceed hi.
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    if (span == 0) {   // the whole 64-bit range
        return static_cast<std::int64_t>(next());
    }
    // Lemire's multiply-shift with rejection: exactly uniform.
    const std::uint64_t threshold = (0 - span) % span;
    for (;;) {
        const unsigned __int128 m = static_cast<unsigned __int128>(next()) * span;
        // The threshold is 2^64 mod span, 4 for a span of 6; redrawing below it leaves each result
        // equally many words.
        if (static_cast<std::uint64_t>(m) >= threshold) {
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) +
                                             static_cast<std::uint64_t>(m >> 64));
        }
    }
}

// den must be at least 1.
bool rng::chance(std::uint64_t num, std::uint64_t den)
{
    return static_cast<std::uint64_t>(uniform(0, static_cast<std::int64_t>(den) - 1)) < num;
}

}  // namespace support
