// ring-walk against a brute-force reading of the definition on seeded random instances:
// small alphabets with bytes above 127 and NUL, repeated characters, n below the word's
// length, n <= 0, one-character queries.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support.hpp"

namespace {

// The definition: every adjacent pair (a, b) of the query is some step i < n of the
// ring, from ring[i] to ring[(i + 1) mod length].
std::string oracle(std::int64_t n, const std::string& ring, const std::string& query)
{
    const auto len = static_cast<std::int64_t>(ring.size());
    for (std::size_t j = 0; j + 1 < query.size(); ++j) {
        bool found = false;
        for (std::int64_t i = 0; i < n && !found; ++i) {
            found = ring[i] == query[j] && ring[(i + 1) % len] == query[j + 1];
        }
        if (!found) {
            return "NO\n";
        }
    }
    return "YES\n";
}

const std::vector<char> pool = {'a', 'b', 'c', 'z', '0', '-', '\0', '\x7f', '\x80', '\xff', '\xc3', '\x01', '\x81'};
const std::vector<std::string> blanks = {" ", "\n", "\t", "\r\n", "  \n "};

class RingWalkDifferential : public ::testing::TestWithParam<int> {};

TEST_P(RingWalkDifferential, MatchesDefinition)
{
    constexpr int per_shard = 300;
    for (int k = 0; k < per_shard; ++k) {
        const std::uint64_t seed = 7919ULL * static_cast<std::uint64_t>(GetParam()) + static_cast<std::uint64_t>(k);
        support::rng g(seed);

        std::vector<char> alphabet;
        const auto letters = g.uniform(1, 4);
        for (int a = 0; a < letters; ++a) {
            alphabet.push_back(g.pick(pool));
        }
        std::string ring;
        const auto len = g.chance(1, 5) ? g.uniform(1, 2) : g.uniform(1, 12);
        for (int i = 0; i < len; ++i) {
            ring += g.pick(alphabet);
        }
        std::int64_t n = len;
        if (g.chance(1, 3)) {
            n = g.uniform(-2, len);
        }

        // Half the queries follow the ring forward (so the answer is often YES), with the
        // odd jump; the rest are random words over the alphabet.
        std::string query;
        const auto qlen = g.chance(1, 5) ? 1 : g.uniform(2, 10);
        if (g.chance(1, 2)) {
            auto at = g.uniform(0, len - 1);
            for (int j = 0; j < qlen; ++j) {
                query += ring[static_cast<std::size_t>(at)];
                at = g.chance(1, 8) ? g.uniform(0, len - 1) : (at + 1) % len;
            }
        } else {
            for (int j = 0; j < qlen; ++j) {
                query += g.pick(alphabet);
            }
        }

        const std::string text = std::to_string(n) + g.pick(blanks) + ring + g.pick(blanks) + query + g.pick(blanks);
        ASSERT_TRUE(support::answers("ring-walk", text, oracle(n, ring, query))) << support::instance_report(seed, text);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, RingWalkDifferential, ::testing::Range(0, 4));

}  // namespace
