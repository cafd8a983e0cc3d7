/*
 * Starts a program as a child process, feeds it bytes and gathers what it prints and how it ends.
 * A run resolves the path, may save the input for the corpus, spawns the child on three pipes and
 * moves data in one poll loop until both outputs have closed or the time limit has passed; then it
 * waits for the child. Sanitizer settings reach a child through the environment handed over at the
 * spawn, so they must be set before the run.
 */
#include "run.hpp"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace support {

std::string program_path(std::string_view program)
{
    if (program.find('/') != std::string_view::npos) {
        return std::string(program);
    }
    return std::string(SUITE_BIN_DIR) + "/" + std::string(program);
}

namespace {

// Poll promises room for some bytes, not for the whole rest of the input: a blocking write could
// wait here while the child waits for its own output to be drained.
void set_nonblocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

// A closed end is marked -1, so closing it again does nothing and the loop in run can tell which
// pipes are still open. The destructor closes what is left when run throws.
struct pipe_pair {
    int fd[2] = {-1, -1};
    pipe_pair()
    {
        // Close-on-exec keeps the parent's ends out of the child, which would never see its input
        // end if it held the write end itself.
        if (pipe2(fd, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
    }
    ~pipe_pair() { close_read(); close_write(); }
    void close_read() { if (fd[0] >= 0) { close(fd[0]); fd[0] = -1; } }
    void close_write() { if (fd[1] >= 0) { close(fd[1]); fd[1] = -1; } }
};

std::string base_name(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

void collect(std::string_view name, std::string_view input)
{
    const char* dir = std::getenv("SUITE_CORPUS_DIR");
    if (dir == nullptr || *dir == '\0') {
        return;
    }
    // FNV-1a of the bytes names the file, so an input fed many times is kept once.
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const char c : input) {
        // Without the cast, a byte from 0x80 up would be sign-extended where char is signed and
        // change the hash.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    }
    char file[17];
    std::snprintf(file, sizeof file, "%016llx", static_cast<unsigned long long>(hash));
    const std::filesystem::path folder = std::filesystem::path(dir) / base_name(name);
    std::error_code ignored;   // tests running in parallel may make the folder at once
    std::filesystem::create_directories(folder, ignored);
    // If the folder or file cannot be made, the stream just fails without throwing, and the run
    // goes on.
    std::ofstream(folder / file, std::ios::binary).write(input.data(), static_cast<std::streamsize>(input.size()));
}

void set_sanitizer_exit_codes()
{
    setenv("ASAN_OPTIONS", "exitcode=86:abort_on_error=0:detect_leaks=1", 0);
    setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1:exitcode=87", 0);
}

run_result run(std::string_view program, std::string_view input, const run_options& options)
{
    const std::string path = program_path(program);
    if (options.args.empty()) {
        collect(program, input);
    }
    pipe_pair in, out, err;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);

    // The caller ignores SIGPIPE (a child may stop reading early); the child gets it back.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    // The pointers borrow from path and options.args, which both outlive the spawn. With args
    // {"--help"} the list is path, "--help", null.
    std::vector<char*> argv{const_cast<char*>(path.c_str())};
    for (const std::string& a : options.args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    // The error number is the return value, not errno, hence strerror(rc) below.
    const int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
    }
    // While the parent held a write end of an output, reading it would never report the end and
    // the loop would not finish.
    in.close_read();
    out.close_write();
    err.close_write();
    set_nonblocking(in.fd[1]);

    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::milliseconds(options.timeout_ms);

    // Feed standard input and drain both outputs at once, so no pipe fills up and blocks.
    run_result result;
    std::size_t written = 0;
    if (input.empty()) {
        in.close_write();
    }
    char buffer[1 << 16];
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        int wait_ms = -1;
        if (options.timeout_ms > 0) {
            // Worked out anew on each turn, so a child that keeps printing cannot stretch its
            // limit.
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now());
            if (left.count() <= 0) {
                // Past the limit: stop the child; its outputs close with it.
                kill(pid, SIGKILL);
                result.timed_out = true;
                break;
            }
            // The cast above drops fractions: 2.7 ms left counts as 2, so poll waits 3 and does
            // not wake just before the deadline.
            wait_ms = static_cast<int>(left.count()) + 1;
        }
        pollfd fds[3];
        int count = 0;
        // Closed pipes are left out, so a slot's index does not tell which pipe it holds; the loop
        // below compares descriptors instead.
        auto watch = [&](int fd, short events) {
            if (fd >= 0) {
                fds[count++] = pollfd{fd, events, 0};
            }
        };
        watch(out.fd[0], POLLIN);
        watch(err.fd[0], POLLIN);
        watch(in.fd[1], POLLOUT);
        const int ready = poll(fds, static_cast<nfds_t>(count), wait_ms);
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            if (fds[i].fd == in.fd[1]) {
                // A write may take only part: if 65536 of 100000 bytes went, the next one starts
                // at offset 65536 with 34464 left.
                const ssize_t n = write(in.fd[1], input.data() + written, input.size() - written);
                if (n > 0) {
                    written += static_cast<std::size_t>(n);
                }
                // A child that stops reading early closes the pipe: the rest is not needed.
                if (written == input.size() || (n < 0 && errno != EAGAIN && errno != EINTR)) {
                    in.close_write();
                }
                continue;
            }
            pipe_pair& source = fds[i].fd == out.fd[0] ? out : err;
            std::string& sink = fds[i].fd == out.fd[0] ? result.out : result.err;
            const ssize_t n = read(source.fd[0], buffer, sizeof buffer);
            if (n > 0) {
                sink.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                source.close_read();
            }
        }
    }
    // Input may remain unsent when the outputs close first; a child still reading needs this end
    // of input, or the wait below could last forever.
    in.close_write();

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // Exit status 1 stays 1; a child stopped at the limit by SIGKILL (9) gives 137.
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

}  // namespace support
