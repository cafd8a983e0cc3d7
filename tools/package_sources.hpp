// The sources a problem package ships, embedded at build time by
// scripts/package_sources.py (its header lists the keys): each program, solution and
// validator expanded into one self-contained file, and each room's statement in Markdown
// and, where the build had pandoc, in LaTeX.
#pragma once

#include <string_view>
#include <vector>

namespace package_sources {

struct file {
    std::string_view key;    // "program/rangexor-c", "range_xor/validator", ...
    std::string_view text;
};

// Sorted by key.
const std::vector<file>& files();

}  // namespace package_sources
