// Shrinking a failing instance: trying smaller instances, one at a time as a problem's
// package makes them, and keeping each on which the failure remains, within a budget of
// runs and of seconds. Every step goes to a smaller text (smaller_text), so the shrinker
// never returns to an instance. solver-stress shrinks a candidate's failing case with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace shrinker {

// How long the shrinker may go on: runs of `fails`, and seconds (0: no bound in seconds).
struct budget {
    std::uint64_t runs = 0;
    double seconds = 0;
};

// Whether text a is smaller than text b: shorter, or as long and earlier in the order of
// bytes the shrinker goes down (digits by value, blanks, the minus sign, '.', '#',
// letters, other printable characters, and last the bytes that do not print). Among
// texts of one length it prefers small digits and plain characters.
bool smaller_text(const std::string& a, const std::string& b);

// The smaller instances of `text`, largest cuts first, handed to `visit` until it returns
// true (a problem package's shrinker: problems::smaller).
using candidate_visit = std::function<bool(const std::string& candidate)>;
using smaller_instances = std::function<void(const std::string& text, const candidate_visit& visit)>;

// Shrinks `instance` while `fails` holds for the smaller instances tried, and returns the
// smallest found (the last one `fails` held for, or `instance` itself); counts the runs
// of `fails` in `runs`, and tells `progress` of each with the current size. Each pass over
// the smaller instances starts where the last success was (the same kind of cut often
// works again there) and goes round once; a pass without a success, or the budget, ends
// it. The smaller instances are made one at a time as the pass reaches them, so a large
// instance costs its own size, not that of all its candidates.
std::string shrink(std::string instance, const budget& limit, std::uint64_t& runs, const smaller_instances& smaller,
                   const std::function<bool(const std::string& text)>& fails,
                   const std::function<void(std::uint64_t runs, std::size_t bytes)>& progress);

}  // namespace shrinker
