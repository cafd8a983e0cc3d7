// Reading what a tool wrote: one file's bytes, and every file below a folder.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace file_tree {

inline std::string read_file(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file below `dir`, by its path from `dir`, with its bytes, in order.
inline std::vector<std::pair<std::string, std::string>> tree(const std::filesystem::path& dir)
{
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
        if (e.is_regular_file()) {
            files.emplace_back(std::filesystem::relative(e.path(), dir).string(), read_file(e.path()));
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace file_tree
