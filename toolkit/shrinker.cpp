/*
 * Shrinks a failing text greedily: each smaller candidate that still fails replaces the instance,
 * and the search resumes from that candidate's position in the list. byte_rank gives the order
 * behind smaller_text, which shrink uses to turn down candidates before spending a run on them. As
 * each accepted text is strictly smaller, the loop ends even without a budget in seconds.
 */
#include "toolkit/shrinker.hpp"

#include <algorithm>
#include <chrono>
#include <optional>

namespace shrinker {

namespace {

// The order of bytes the shrinker goes down: digits by value, blanks, the minus sign,
// '.', '#', letters, other printable characters, and last the bytes that do not print.
int byte_rank(char ch)
{
    const auto c = static_cast<unsigned char>(ch);
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    switch (c) {
    case '\n': return 10;
    case ' ': return 11;
    case '\t': return 12;
    case '\r': return 13;
    case '-': return 14;
    case '.': return 15;
    case '#': return 16;
    default: break;
    }
    if (c >= 'a' && c <= 'z') {
        return 20 + (c - 'a');
    }
    if (c >= 'A' && c <= 'Z') {
        return 50 + (c - 'A');
    }
    // The offsets keep the groups apart and give every byte its own rank, so two different texts
    // of one length never tie.
    return c > 0x20 && c < 0x7f ? 100 + c : 300 + c;
}

}  // namespace

bool smaller_text(const std::string& a, const std::string& b)
{
    if (a.size() != b.size()) {
        return a.size() < b.size();
    }
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return byte_rank(x) < byte_rank(y); });
}

std::string shrink(std::string instance, const budget& limit, std::uint64_t& runs, const smaller_instances& smaller,
                   const std::function<bool(const std::string& text)>& fails,
                   const std::function<void(std::uint64_t runs, std::size_t bytes)>& progress)
{
    const auto began = std::chrono::steady_clock::now();
    // Time is checked only between runs, so a run under way is not interrupted. The caller's runs
    // is not reset, so what it already holds counts against the budget.
    const auto left = [&] {
        return runs < limit.runs &&
               (limit.seconds == 0 ||
                std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count() < limit.seconds);
    };
    std::size_t start = 0;
    for (bool improved = true; improved && left();) {
        improved = false;
        // Round 0 tries the candidates from `start` on, round 1 those before it.
        for (int round = 0; round < 2 && !improved && left(); ++round) {
            std::size_t at = 0;
            std::optional<std::string> found;
            // Both rounds number the candidates by position, so smaller must produce the same
            // order each time for the same text.
            smaller(instance, [&](const std::string& c) {
                const std::size_t index = at++;
                if (round == 1 && index >= start) {
                    return true;   // round 0 began here
                }
                if (round == 0 && index < start) {
                    return false;
                }
                if (!left()) {
                    return true;
                }
                if (!smaller_text(c, instance)) {
                    return false;
                }
                ++runs;
                progress(runs, instance.size());
                if (fails(c)) {
                    // Kept aside until smaller returns, because instance is the text it is still
                    // working from.
                    found = c;
                    start = index;
                    return true;
                }
                return false;
            });
            if (found) {
                instance = std::move(*found);
                // With start = 7 and only 3 candidates, round 0 skips them all; start becomes 7 %
                // 3 = 1 and the loop's increment brings round back to 0. Now start is below the
                // count, so this does not repeat.
                improved = true;
            } else if (round == 0 && at > 0 && at <= start && left()) {
                start %= at;   // fewer candidates than start: go round from start modulo their number
                round = -1;
            }
        }
    }
    return instance;
}

}  // namespace shrinker
