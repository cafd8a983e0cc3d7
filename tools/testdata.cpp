#include "testdata.hpp"

#include <cerrno>
#include <cstring>
#include <set>

#include <dirent.h>
#include <sys/stat.h>

#include "toolkit/files.hpp"
#include "toolkit/process.hpp"
#include "toolkit/recipe.hpp"

namespace testdata {

namespace {

void make_folder(const std::string& path)
{
    if (mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
        throw failure{"cannot make " + path + ": " + std::strerror(errno)};
    }
    struct stat st{};
    if (stat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        throw failure{path + " is not a folder"};
    }
}

// A folder written before may be written again, but files of another set are not
// mixed in with this one, nor removed.
void check_only(const std::string& folder, const std::set<std::string>& names)
{
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) {
        throw failure{"cannot read " + folder + ": " + std::strerror(errno)};
    }
    std::string stranger;
    while (const dirent* e = readdir(d)) {
        const std::string name = e->d_name;
        if (name != "." && name != ".." && !names.count(name) && stranger.empty()) {
            stranger = name;
        }
    }
    closedir(d);
    if (!stranger.empty()) {
        throw failure{folder + " holds " + stranger + ", which is not part of this test set: write into an empty folder"};
    }
}

}  // namespace

std::string write(const std::string& dir, const problems::target& t)
{
    const problems::target program = problems::judged_program(t);
    const std::string program_path = support::directory_of_self() + "/" + std::string(program.name());
    const std::vector<problems::test_spec> tests = problems::test_set(program);

    std::set<std::string> names[2];   // sample/, secret/
    for (const problems::test_spec& test : tests) {
        for (const char* ext : {".in", ".ans", ".desc"}) {
            names[test.folder() == "secret"].insert(test.base() + ext);
        }
    }
    make_folder(dir);
    for (int f = 0; f < 2; ++f) {
        const std::string folder = dir + (f ? "/secret" : "/sample");
        make_folder(folder);
        check_only(folder, names[f]);
    }

    const problems::answer_checker* many_answers = program.program->checker;
    std::size_t count[2] = {0, 0};
    for (const problems::test_spec& test : tests) {
        const std::string input = problems::test_input(program, test);
        support::run_result r;
        try {
            r = support::run_process({program_path}, input);
        } catch (const std::exception& e) {
            throw failure{e.what()};
        }
        if (r.status != 0) {
            throw failure{std::string(program.name()) + " fails on " + test.name + " (status " +
                          std::to_string(r.status) + ")"};
        }
        std::string desc = problems::describe(program, test);
        if (many_answers) {
            desc += "; the .ans is " + std::string(program.name()) + "'s answer, one valid answer among many: judge answers with " +
                    std::string(many_answers->name);
        }
        // A test's three files appear together: a failed write leaves none of them new,
        // and never a partial file.
        const std::string stem = dir + "/" + test.name;
        try {
            support::staged_files files;
            files.add(stem + ".in", input);
            files.add(stem + ".ans", r.out);
            files.add(stem + ".desc", desc + "\n");
            files.commit();
        } catch (const support::write_error& e) {
            throw failure{e.what()};
        }
        ++count[test.folder() == "secret"];
    }
    return std::to_string(count[0]) + " sample and " + std::to_string(count[1]) + " secret tests of " +
           std::string(program.name()) + " in " + dir + "/sample and " + dir + "/secret";
}

}  // namespace testdata
