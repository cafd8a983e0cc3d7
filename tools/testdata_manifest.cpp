/*
 * Decides which files in a data folder a run may overwrite or delete, going by a list of names
 * saved in that folder. Constructing a manifest loads the list into listed_; claim() widens it to
 * the old and new names together, and settle() narrows it to the new names. The caller writes its
 * data between those two calls. settle() checks no name against the setter's files, so it relies
 * on claim() having run first with the same set.
 */
#include "testdata_manifest.hpp"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include <sys/stat.h>
#include <unistd.h>

#include "testdata.hpp"
#include "toolkit/files.hpp"

namespace testdata {

namespace {

// The leading '#' makes the constructor skip this line, and the newline keeps the first name off
// it.
const char* const header = "# the files instance-gen --testdata wrote here; it rewrites only these\n";

// Whether `name` is one a test set can have: "sample/" or "secret/", then a file name of
// letters, digits, '_', '.' and '-' (not starting with '.' or '-') ending in .in, .ans or .desc.
bool data_file_name(const std::string& name)
{
    // Only the first slash splits the name. A second one stays in the file part, where the allowed
    // characters refuse it, so "sample/a/b.in" fails.
    const std::size_t slash = name.find('/');
    if (slash == std::string::npos || (name.substr(0, slash) != "sample" && name.substr(0, slash) != "secret")) {
        return false;
    }
    const std::string file = name.substr(slash + 1);
    if (file.empty() || file[0] == '.' || file[0] == '-' ||
        file.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_.-") != std::string::npos) {
        return false;
    }
    for (const std::string ext : {".in", ".ans", ".desc"}) {
        if (file.size() > ext.size() && file.compare(file.size() - ext.size(), ext.size(), ext) == 0) {
            return true;
        }
    }
    return false;
}

// What stands at `path`: nothing (ENOENT), a regular file, or something else.
enum class standing { nothing, file, other };

standing at(const std::string& path)
{
    struct stat st{};
    // lstat reports a link as itself, so it comes out as other, even when it points to a regular
    // file.
    if (lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) {
            return standing::nothing;
        }
        throw failure{"cannot read " + path + ": " + std::strerror(errno)};
    }
    return S_ISREG(st.st_mode) ? standing::file : standing::other;
}

}  // namespace

manifest::manifest(std::string dir) : dir_(std::move(dir))
{
    const std::string path = dir_ + "/" + file_name;
    const standing s = at(path);
    if (s == standing::nothing) {
        return;
    }
    if (s == standing::other) {
        throw failure{path + " is not a regular file: it cannot be instance-gen's list of its files"};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw failure{"cannot read " + path + ": " + std::strerror(errno)};
    }
    // Blank and comment lines count too, so the number in the message matches the one an editor
    // shows.
    std::size_t number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (line.empty() || line[0] == '#') {
            continue;
        }
        if (!data_file_name(line)) {
            throw failure{path + ", line " + std::to_string(number) + ": '" + line.substr(0, 60) +
                          "' is not a file of a test set (the list is instance-gen's own; remove it to start afresh)"};
        }
        listed_.insert(line);
    }
    // getline ends the loop on a read error as it does at the end of the file; without this check
    // a list cut short would pass as complete.
    if (in.bad()) {
        throw failure{"cannot read " + path + ": " + std::strerror(errno)};
    }
}

std::vector<std::string> manifest::claim(const std::set<std::string>& names)
{
    std::vector<std::string> again;
    // This loop only checks, so a refusal leaves both the saved list and listed_ as they were.
    for (const std::string& name : names) {
        const std::string path = dir_ + "/" + name;
        // A link, folder or FIFO at a name is refused when the file is written (files.hpp).
        if (at(path) != standing::file) {
            continue;
        }
        if (!listed_.count(name)) {
            throw failure{path + " is not a file instance-gen wrote (it is not in " + dir_ + "/" + file_name +
                          "): move it or give it another name"};
        }
        again.push_back(name);
    }
    std::set<std::string> both = listed_;
    both.insert(names.begin(), names.end());
    save(both);
    listed_ = both;
    return again;
}

std::vector<std::string> manifest::settle(const std::set<std::string>& names)
{
    std::vector<std::string> removed;
    for (const std::string& name : listed_) {
        if (names.count(name)) {
            continue;
        }
        const std::string path = dir_ + "/" + name;
        // Anything but a regular file stays in place, yet its name still leaves the list below.
        if (at(path) == standing::file) {
            if (unlink(path.c_str()) != 0 && errno != ENOENT) {
                throw failure{"cannot remove " + path + ": " + std::strerror(errno)};
            }
            removed.push_back(name);
        }
    }
    // Saved after the removals: if one throws, the list on disk still names every old file and a
    // later run can try again.
    save(names);
    listed_ = names;
    return removed;
}

void manifest::drop() const
{
    const std::string path = dir_ + "/" + file_name;
    if (unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw failure{"cannot remove " + path + ": " + std::strerror(errno)};
    }
}

void manifest::save(const std::set<std::string>& names) const
{
    std::string text = header;
    // The set iterates in sorted order, so equal sets give identical text.
    for (const std::string& name : names) {
        text += name + "\n";
    }
    try {
        support::write_file(dir_ + "/" + file_name, text);
    } catch (const support::write_error& e) {
        throw failure{e.what()};
    }
}

}  // namespace testdata
