// The list of files instance-gen --testdata made in a data folder, kept in the folder as
// DIR/.instance-gen-files (one path from DIR a line, "sample/NN-STEM.in", after a comment
// line), so that a setter's hand-made tests and group folders may sit beside the
// generated ones: a run writes and rewrites the files on the list and no other. A name of
// the new set held by a regular file that is not on the list is the setter's: the run is
// refused before anything is written. Files on the list that the new set no longer has
// (another domain's set, say) are removed, and only those. The list itself is read as
// untrusted: an entry that is not a data file name of sample/ or secret/ ("../x", a
// group folder's file) refuses the run rather than being written or removed.
#pragma once

#include <set>
#include <string>
#include <vector>

namespace testdata {

class manifest {
public:
    static constexpr const char* file_name = ".instance-gen-files";

    // Reads DIR's list (none yet: an empty one). Throws failure on a list that cannot be
    // read or holds a name that is not a data file's.
    explicit manifest(std::string dir);

    // Takes the names of the new set (paths from DIR): refuses when one is held by a
    // regular file not on the list; else records them on the list (beside the old ones,
    // so that a run cut short leaves nothing it wrote off the list) and returns those
    // that were there from an earlier run, which the run rewrites.
    std::vector<std::string> claim(const std::set<std::string>& names);

    // After the new set is written: removes the files of the list that are not in it
    // (regular files only; nothing through a link), leaves the list at the new set, and
    // returns the names removed.
    std::vector<std::string> settle(const std::set<std::string>& names);

    // Removes the list from DIR (the files stay).
    void drop() const;

private:
    std::string dir_;
    std::set<std::string> listed_;
    void save(const std::set<std::string>& names) const;
};

}  // namespace testdata
