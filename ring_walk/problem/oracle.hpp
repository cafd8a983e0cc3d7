// The ring-walk question by its definition, by brute force: the reference the program
// is compared with.
#pragma once

#include <cstdint>
#include <string>

#include "ring_walk/problem/instances.hpp"

namespace ring_oracle {

// Every adjacent pair (a, b) of the query is some step i < n of the ring, from ring[i]
// to ring[(i + 1) mod length].
inline std::string answer(const ring_instances::instance& in)
{
    const auto len = static_cast<std::int64_t>(in.ring.size());
    const std::string& q = in.query;
    for (std::size_t j = 0; j + 1 < q.size(); ++j) {
        bool found = false;
        for (std::int64_t i = 0; i < in.n && !found; ++i) {
            found = in.ring[static_cast<std::size_t>(i)] == q[j] &&
                    in.ring[static_cast<std::size_t>((i + 1) % len)] == q[j + 1];
        }
        if (!found) {
            return "NO\n";
        }
    }
    return "YES\n";
}

}  // namespace ring_oracle
