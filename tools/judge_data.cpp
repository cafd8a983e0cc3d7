/*
 * Finds the tests of a data folder and reads their files. tests() has collect() walk sample/ and
 * secret/ for paths without ".in", sorts them, checks that an .ans stands beside each and builds
 * the specs. input(), answer() and describe() later read from disk through the path a spec holds
 * in `file`, so the files must stay in place between listing and judging.
 */
#include "judge_data.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <sys/stat.h>

namespace judge_data {

namespace {

// The lengths are compared first: the subtraction is unsigned and would wrap when s is shorter
// than tail.
bool ends_with(const std::string& s, const std::string& tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The kind of what stands at `path`, its links followed (a data file may be a link to the
// setter's store): 'f' a regular file, 'd' a folder, '-' missing, '?' anything else.
char kind(const std::string& path)
{
    struct stat st{};
    // A stat that fails for any reason counts as missing, so a link whose target is gone gives '-'
    // too.
    if (stat(path.c_str(), &st) != 0) {
        return '-';
    }
    return S_ISREG(st.st_mode) ? 'f' : S_ISDIR(st.st_mode) ? 'd' : '?';
}

// Every NAME.in below `folder` (its path from the data folder is `relative`), each as its
// path without ".in".
void collect(const std::string& root, const std::string& relative, std::vector<std::string>& stems, int depth)
{
    // kind() follows links, so a link back to a parent folder would be walked again and again; the
    // bound turns that into a fault.
    if (depth > 32) {
        throw fault{root + "/" + relative + ": folders nested more than 32 deep"};
    }
    const std::string folder = root + "/" + relative;
    DIR* d = opendir(folder.c_str());
    if (d == nullptr) {
        throw fault{"cannot read " + folder + ": " + std::strerror(errno)};
    }
    // The names are gathered and the folder closed before going deeper: one handle is open at a
    // time, and a fault thrown below leaves none behind.
    std::vector<std::string> names;
    while (const dirent* e = readdir(d)) {
        if (e->d_name[0] != '.') {
            names.emplace_back(e->d_name);
        }
    }
    closedir(d);
    for (const std::string& name : names) {
        const std::string path = relative + "/" + name;
        const char k = kind(root + "/" + path);
        if (k == 'd') {
            collect(root, path, stems, depth + 1);
        } else if (k == 'f' && ends_with(name, ".in")) {
            stems.push_back(path.substr(0, path.size() - 3));
        }
    }
}

std::string read(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw fault{"cannot read " + path + ": " + std::strerror(errno)};
    }
    std::ostringstream s;
    s << in.rdbuf();   // an empty file inserts nothing, which is no fault
    if (in.bad()) {
        throw fault{"cannot read " + path + ": " + std::strerror(errno)};
    }
    return s.str();
}

}  // namespace

std::vector<problems::test_spec> tests(const std::string& dir)
{
    if (kind(dir) != 'd') {
        throw fault{"--data " + dir + ": no such folder"};
    }
    std::vector<std::string> stems;
    for (const char* top : {"sample", "secret"}) {
        if (kind(dir + "/" + top) == 'd') {
            collect(dir, top, stems, 0);
        }
    }
    if (stems.empty()) {
        throw fault{"--data " + dir + ": no NAME.in in sample/ or secret/"};
    }
    // readdir gives names in no set order; sorting the whole paths makes the order repeatable.
    std::sort(stems.begin(), stems.end());
    std::vector<problems::test_spec> out;
    for (const std::string& stem : stems) {
        const std::string file = dir + "/" + stem;
        if (kind(file + ".ans") != 'f') {
            throw fault{file + ".in has no " + stem.substr(stem.rfind('/') + 1) + ".ans beside it"};
        }
        problems::test_spec t;
        t.name = stem;
        // rfind from position 0 can match at the start alone: "secret/group1/03-hand" gives npos
        // and so the group small.
        t.group = stem.rfind("sample/", 0) == 0 ? problems::test_group::sample : problems::test_group::small;
        t.file = file + ".in";
        out.push_back(std::move(t));
    }
    return out;
}

std::string input(const problems::test_spec& test) { return read(test.file); }

std::string answer(const problems::test_spec& test)
{
    // Cuts the three characters of ".in", so `file` must end as tests() sets it: "d/sample/1.in"
    // becomes "d/sample/1.ans".
    return read(test.file.substr(0, test.file.size() - 3) + ".ans");
}

std::string describe(const problems::test_spec& test)
{
    const std::string desc = test.file.substr(0, test.file.size() - 3) + ".desc";
    if (kind(desc) != 'f') {
        return "(no .desc)";
    }
    const std::string text = read(desc);
    // Without a line end find gives npos, and substr then takes the whole text.
    return text.substr(0, text.find('\n'));
}

}  // namespace judge_data
