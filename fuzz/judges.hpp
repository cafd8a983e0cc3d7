// Per-program judges for the corpus replay: what an answer must satisfy beyond the
// suite's contract (status, standard error, whole lines), which every input is held to.
// A judge sees the input and the finished run and returns what is wrong, or nothing.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "run.hpp"

namespace fuzz {

using judge = std::function<std::optional<std::string>(std::string_view input,
                                                        const support::run_result& result)>;

// The judge for `program` ("tube-sort"), or nullptr when it has none.
const judge* find_judge(std::string_view program);

}  // namespace fuzz
