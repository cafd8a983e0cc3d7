#include "files.hpp"

#include <atomic>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace support {

bool read_to_end(int fd, std::string& bytes)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

namespace {

[[noreturn]] void fail(const std::string& path, int error)
{
    throw write_error{"cannot write " + path + ": " + std::strerror(error)};
}

// A final name may be missing or hold a regular file (which is replaced); anything else
// standing there is the user's and is left alone.
void check_final_name(const std::string& path)
{
    struct stat st{};
    if (lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            fail(path, errno);
        }
        return;
    }
    if (S_ISLNK(st.st_mode)) {
        throw write_error{"cannot write " + path + ": it is a symbolic link (not written through; remove it first)"};
    }
    if (!S_ISREG(st.st_mode)) {
        throw write_error{"cannot write " + path + ": it is not a regular file"};
    }
}

// A new file beside `path`, named ".NAME.tmp-PID-N": made with O_EXCL, so it is never an
// existing file or a link someone placed; returns its descriptor and sets `temporary`.
int create_beside(const std::string& path, mode_t mode, std::string& temporary)
{
    static std::atomic<unsigned> counter{0};
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = folder + "." + name + ".tmp-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            fail(path, errno);
        }
    }
    fail(path, EEXIST);
}

// 0, or the errno of the write that failed (ENOSPC, EFBIG past a file size limit, ...).
int write_all(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return 0;
}

}  // namespace

staged_files::~staged_files() { discard(); }

void staged_files::discard() noexcept
{
    for (const staged& f : files_) {
        unlink(f.temporary.c_str());
    }
    files_.clear();
}

void staged_files::add(const std::string& path, std::string_view bytes, mode_t mode)
{
    check_final_name(path);
    std::string temporary;
    const int fd = create_beside(path, mode, temporary);
    int error = write_all(fd, bytes);
    // close() may be where a delayed write error (a network file system) shows.
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
        fail(path, error);
    }
    files_.push_back({temporary, path});
}

void staged_files::commit()
{
    for (std::size_t i = 0; i < files_.size(); ++i) {
        const staged f = files_[i];
        try {
            // Checked again: a link placed while the file was being written is refused too.
            // rename() itself replaces a link, never the file it points to.
            check_final_name(f.path);
        } catch (...) {
            files_.erase(files_.begin(), files_.begin() + static_cast<std::ptrdiff_t>(i));
            discard();
            throw;
        }
        if (rename(f.temporary.c_str(), f.path.c_str()) != 0) {
            const int error = errno;
            files_.erase(files_.begin(), files_.begin() + static_cast<std::ptrdiff_t>(i));
            discard();
            fail(f.path, error);
        }
    }
    files_.clear();
}

void write_file(const std::string& path, std::string_view bytes, mode_t mode)
{
    staged_files file;
    file.add(path, bytes, mode);
    file.commit();
}

}  // namespace support
