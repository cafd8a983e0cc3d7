#include "judges.hpp"

#include <map>
#include <sstream>

#include "tube_check.hpp"

namespace fuzz {

namespace {

// tube-sort: an answer is any move list that sorts the puzzle, so it is replayed by the
// checker rather than compared; a rejected puzzle prints nothing.
std::optional<std::string> judge_tube_sort(std::string_view input, const support::run_result& r)
{
    if (r.status != 0) {
        if (!r.out.empty()) {
            return "a rejected puzzle printed moves";
        }
        return std::nullopt;
    }
    std::istringstream puzzle{std::string(input)};
    std::istringstream answer(r.out);
    const tube_check::verdict v = tube_check::check(puzzle, answer);
    if (!v.valid) {
        return "the moves do not sort the puzzle: " + v.reason;
    }
    return std::nullopt;
}

const std::map<std::string, judge, std::less<>>& judges()
{
    static const std::map<std::string, judge, std::less<>> table = {
        {"tube-sort", judge_tube_sort},
    };
    return table;
}

}  // namespace

const judge* find_judge(std::string_view program)
{
    const auto& table = judges();
    const auto it = table.find(program);
    return it == table.end() ? nullptr : &it->second;
}

}  // namespace fuzz
