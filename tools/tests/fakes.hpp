// Small fake programs for the tests of the tools that judge programs: each one a shell
// script written into a private temporary folder, committing one fault (failing, lying
// about its answer, sleeping, holding memory) that the tool under test must notice.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "support.hpp"

namespace fakes {

// A fresh folder under the test's temporary folder, removed with everything in it when
// the test ends.
class folder {
public:
    explicit folder(const std::string& name)
        : path_(::testing::TempDir() + name + "." + std::to_string(getpid()))
    {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~folder() { std::filesystem::remove_all(path_); }
    folder(const folder&) = delete;
    folder& operator=(const folder&) = delete;

    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

    // Writes `text` to the file `name` here, with the run bit when `executable`; its path.
    std::string write(const std::string& name, const std::string& text, bool executable = false) const
    {
        const std::string file = *this / name;
        std::ofstream(file, std::ios::binary) << text;
        std::filesystem::permissions(file, executable ? std::filesystem::perms(0755) : std::filesystem::perms(0644));
        return file;
    }

    // A /bin/sh script `name` here running `body`; its path.
    std::string script(const std::string& name, const std::string& body) const
    {
        return write(name, "#!/bin/sh\n" + body + "\n", true);
    }

    // A copy of the built program `program` here, so that a tool that finds the suite's
    // programs beside itself finds the fakes of this folder instead.
    std::string copy_of(const std::string& program) const
    {
        const std::string file = *this / program;
        std::filesystem::copy_file(support::program_path(program), file,
                                   std::filesystem::copy_options::overwrite_existing);
        return file;
    }

private:
    std::string path_;
};

inline std::string quoted(const std::string& path) { return "'" + path + "'"; }

inline bool have_python3() { return support::run_process({"/bin/sh", "-c", "command -v python3"}, "").status == 0; }

}  // namespace fakes
