// Reading a file's bytes whole, and writing the files a tool leaves for its user (test data, a saved failing case) so that
// a name never ends up holding half a file, and so that nothing is ever written through a
// link. Each file is first written in full to a new temporary file beside its final name
// (same folder, so the same file system), then renamed into place. A symbolic link, a
// folder, a FIFO or any other non-regular file standing at a final name is refused and left
// as it is; a regular file there is replaced. When anything fails (no space, a file size
// limit, a missing folder), the temporaries are removed and the caller gets one line
// saying which file could not be written and why.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace support {

// Reads an open descriptor to its end into `bytes` (a read that a signal interrupts is
// retried); false, with errno as the failed read left it, on a read error.
bool read_to_end(int fd, std::string& bytes);

// Thrown when a file cannot be written; what() is one line naming the file.
struct write_error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Files that appear together or not at all (a test's .in, .ans and .desc): add() writes
// each to its temporary, commit() renames them into place in the order added. Whatever is
// not committed when the set is destroyed (an error, an exception elsewhere) is removed.
// Only a failing rename during commit() (rare: the folder itself vanished or turned
// read-only) can leave the set half in place, every file in it complete.
class staged_files {
public:
    staged_files() = default;
    staged_files(const staged_files&) = delete;
    staged_files& operator=(const staged_files&) = delete;
    ~staged_files();

    // Writes `bytes` to a temporary beside `path`, created with `mode` (less the umask).
    // Throws write_error when `path` is not a regular file or cannot be written.
    void add(const std::string& path, std::string_view bytes, mode_t mode = 0666);
    // Renames every file added into place. Throws write_error (and removes the
    // temporaries not yet renamed) when one cannot be.
    void commit();

private:
    struct staged {
        std::string temporary, path;
    };
    std::vector<staged> files_;
    void discard() noexcept;
};

// One file written as above.
void write_file(const std::string& path, std::string_view bytes, mode_t mode = 0666);

}  // namespace support
