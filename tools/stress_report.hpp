// solver-stress --report FILE.html: the failing case as one page (toolkit/html_report.hpp):
// the program, the candidate, the run's seed and limits, the failure, the shrunk
// instance with the command that made the original and the one that reproduces it,
// where the two answers part (both sides escaped), a drawing of the answer where the
// problem draws its answers, and links to the case's saved files.
#pragma once

#include <string>
#include <vector>

#include "stress_cases.hpp"

namespace stress_report {

struct facts {
    std::uint64_t case_number = 0;
    std::string made_by;       // the instance-gen command of the case before shrinking
    std::string shrunk;        // "shrunk from 2000 to 35 bytes in 40 candidate runs ..."
    std::string reproduce;     // the command line that runs the candidate on it again
    std::string folder;        // where the case's files are (empty: not saved)
};

// The page of a failure on `instance`.
std::string page(const stress::settings& s, const stress::failure& f, const std::string& instance, const facts& x,
                 const std::string& page_path);

}  // namespace stress_report
