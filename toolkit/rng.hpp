// The suite's portable seeded PRNG: splitmix64, with exactly uniform integers drawn by
// multiply-shift with rejection. Its sequence is fixed by the seed alone, on every
// platform and standard library (unlike the standard distributions), so a seed printed
// by a failing test or given to instance-gen makes the same instance anywhere.
#pragma once

#include <cstdint>
#include <vector>

namespace support {

class rng {
public:
    explicit rng(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next();
    // Uniform integer in [lo, hi], both inclusive.
    std::int64_t uniform(std::int64_t lo, std::int64_t hi);
    // True with probability num / den.
    bool chance(std::uint64_t num, std::uint64_t den);

    template <class T>
    const T& pick(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(uniform(0, static_cast<std::int64_t>(items.size()) - 1))];
    }

    // Fisher-Yates with this generator: the same order on every platform.
    template <class T>
    void shuffle(std::vector<T>& items)
    {
        for (std::size_t i = items.size(); i > 1; --i) {
            std::swap(items[i - 1], items[static_cast<std::size_t>(uniform(0, static_cast<std::int64_t>(i) - 1))]);
        }
    }

private:
    std::uint64_t state_;
};

}  // namespace support
