#include "toolkit/process.hpp"

#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace support {

namespace {

void set_nonblocking(int fd)
{
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
}

struct pipe_pair {
    int fd[2] = {-1, -1};
    pipe_pair()
    {
        if (pipe2(fd, O_CLOEXEC) != 0) {
            throw std::runtime_error(std::string("pipe: ") + std::strerror(errno));
        }
    }
    pipe_pair(const pipe_pair&) = delete;
    pipe_pair& operator=(const pipe_pair&) = delete;
    ~pipe_pair() { close_read(); close_write(); }
    void close_read() { if (fd[0] >= 0) { close(fd[0]); fd[0] = -1; } }
    void close_write() { if (fd[1] >= 0) { close(fd[1]); fd[1] = -1; } }
};

// The resident set of one process in KiB, from /proc/<pid>/stat; `group` is set to its
// process group and `state` to its state letter. False when the process is gone or the
// file cannot be read.
bool resident_of(const char* pid, std::int64_t& kib, long& group, char& state)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/%s/stat", pid);
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    char text[1024];
    const ssize_t n = read(fd, text, sizeof text - 1);
    close(fd);
    if (n <= 0) {
        return false;
    }
    text[n] = '\0';
    // The command name may hold blanks and parentheses: the fields follow the last ')'.
    const char* at = std::strrchr(text, ')');
    if (at == nullptr) {
        return false;
    }
    // Fields after the name: state ppid pgrp ... with the resident pages the 22nd.
    long long fields[22] = {};
    int count = 0;
    for (const char* p = at + 1; *p != '\0' && count < 22;) {
        while (*p == ' ') {
            ++p;
        }
        char* end = nullptr;
        fields[count] = std::strtoll(p, &end, 10);
        if (end == p) {   // the state letter
            if (count == 0) {
                state = *p;
            }
            while (*p != '\0' && *p != ' ') {
                ++p;
            }
        } else {
            p = end;
        }
        ++count;
    }
    if (count < 22) {
        return false;
    }
    group = static_cast<long>(fields[2]);
    kib = fields[21] * (sysconf(_SC_PAGESIZE) / 1024);
    return true;
}

std::int64_t resident_kib(pid_t pid, bool whole_group)
{
    if (!whole_group) {
        std::int64_t kib = 0;
        long group = 0;
        char state = 0;
        return resident_of(std::to_string(pid).c_str(), kib, group, state) ? kib : 0;
    }
    return group_resident_kib(pid);
}

}  // namespace

namespace {

// Calls visit(kib, state) for every process of group `group` found in /proc until it
// returns false; false when /proc cannot be read.
template <class Visit>
bool each_member(int group, Visit&& visit)
{
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return false;
    }
    while (const dirent* entry = readdir(proc)) {
        if (entry->d_name[0] < '1' || entry->d_name[0] > '9') {
            continue;
        }
        std::int64_t kib = 0;
        long member_of = 0;
        char state = 0;
        if (resident_of(entry->d_name, kib, member_of, state) && member_of == group && !visit(kib, state)) {
            break;
        }
    }
    closedir(proc);
    return true;
}

// A process that has ended but waits to be reaped (a zombie, or one being torn down).
bool ended(char state) { return state == 'Z' || state == 'X'; }

}  // namespace

std::int64_t group_resident_kib(int group)
{
    std::int64_t total = 0;
    each_member(group, [&total](std::int64_t kib, char) {
        total += kib;
        return true;
    });
    return total;
}

bool group_runs(int group)
{
    bool runs = false;
    if (!each_member(group, [&runs](std::int64_t, char state) {
            runs = !ended(state);
            return !runs;
        })) {
        return kill(-group, 0) == 0;
    }
    return runs;
}

bool process_runs(int pid)
{
    std::int64_t kib = 0;
    long group = 0;
    char state = 0;
    return resident_of(std::to_string(pid).c_str(), kib, group, state) && !ended(state);
}

run_result run_process(const std::vector<std::string>& args, std::string_view input, const run_limits& limits)
{
    if (args.empty()) {
        throw std::runtime_error("no program to run");
    }
    pipe_pair in, out, err;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    if (limits.stdout_path.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, limits.stdout_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);

    // The caller may ignore SIGPIPE (a child may stop reading early); the child gets the
    // default back.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);   // the caller may block signals to handle them in one thread
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
    if (limits.own_group) {
        posix_spawnattr_setpgroup(&attr, 0);
        flags |= POSIX_SPAWN_SETPGROUP;
    }
    posix_spawnattr_setflags(&attr, flags);

    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    using clock = std::chrono::steady_clock;
    const auto started = clock::now();
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, argv[0], &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(rc));
    }
    if (limits.watch) {
        limits.watch(pid, true);
    }
    if (!limits.count_input_read) {
        in.close_read();
    }
    out.close_write();
    err.close_write();
    if (!limits.stdout_path.empty()) {
        out.close_read();   // the child writes to the file, not to this pipe
    }
    set_nonblocking(in.fd[1]);

    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(limits.seconds));
    run_result result;
    bool killed = false;
    auto kill_child = [&] {
        if (!killed) {
            kill(limits.own_group ? -pid : pid, SIGKILL);
            killed = true;
        }
    };

    // Feed standard input and drain both outputs at once, so no pipe fills up and blocks.
    std::size_t written = 0;
    if (input.empty()) {
        in.close_write();
    }
    char buffer[1 << 16];
    // After a kill the pipes close as the group dies; something outside the group that
    // still holds them open is not waited for beyond a short grace.
    const auto grace = std::chrono::seconds(2);
    auto killed_at = clock::time_point{};
    auto ms_until = [](clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - clock::now()).count();
    };
    // The memory limit: sampled every 20 ms while the child runs.
    const bool watch_memory = limits.memory_kib > 0;
    constexpr int memory_sample_ms = 20;
    auto next_sample = clock::now();
    auto check_memory = [&] {
        if (!watch_memory || killed || clock::now() < next_sample) {
            return;
        }
        next_sample = clock::now() + std::chrono::milliseconds(memory_sample_ms);
        if (resident_kib(pid, limits.own_group) > limits.memory_kib) {
            result.over_memory = true;
            kill_child();
            killed_at = clock::now();
        }
    };
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
        int wait_ms = -1;
        if (killed) {
            const auto left = ms_until(killed_at + grace);
            if (left <= 0) {
                break;
            }
            wait_ms = static_cast<int>(left);
        } else if (limits.seconds > 0) {
            const auto left = ms_until(deadline);
            if (left <= 0) {
                result.timed_out = true;
                kill_child();
                killed_at = clock::now();
                continue;
            }
            wait_ms = static_cast<int>(std::min<long long>(left, 1000 * 1000));
        }
        if (watch_memory && !killed) {
            wait_ms = wait_ms < 0 ? memory_sample_ms : std::min(wait_ms, memory_sample_ms);
        }
        pollfd fds[3];
        int count = 0;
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
            const std::string why = std::strerror(errno);
            kill_child();
            if (limits.watch) {
                limits.watch(pid, false);
            }
            waitpid(pid, nullptr, 0);
            throw std::runtime_error("poll: " + why);
        }
        check_memory();
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            if (fds[i].fd == in.fd[1]) {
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
                if (sink.size() > limits.output_bytes && !killed) {
                    result.too_much = true;
                    kill_child();
                    killed_at = clock::now();
                }
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                source.close_read();
            }
        }
    }
    in.close_write();
    if (limits.count_input_read) {
        int left = 0;
        if (ioctl(in.fd[0], FIONREAD, &left) == 0 && left >= 0) {
            result.input_read = written - std::min(written, static_cast<std::size_t>(left));
        }
        in.close_read();
    }

    // The child may live on after closing its outputs: the time limit holds here too.
    // It is waited for without being reaped, so that its group can still be named.
    for (;;) {
        siginfo_t info{};
        const bool poll_only = (limits.seconds > 0 || watch_memory) && !killed;
        const int flags = WEXITED | WNOWAIT | (poll_only ? WNOHANG : 0);
        if (waitid(P_PID, static_cast<id_t>(pid), &info, flags) < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (limits.watch) {
                limits.watch(pid, false);
            }
            throw std::runtime_error(std::string("waitid: ") + std::strerror(errno));
        }
        if (info.si_pid == pid) {
            break;
        }
        check_memory();
        if (limits.seconds > 0 && ms_until(deadline) <= 0) {
            result.timed_out = true;
            kill_child();
        } else {
            usleep(2000);
        }
    }
    // What the leader of a group left behind ends with the run. The leader is not reaped
    // yet, so its group id cannot have passed to another process.
    if (limits.own_group) {
        kill(-pid, SIGKILL);
    }
    if (limits.watch) {
        limits.watch(pid, false);
    }
    result.seconds = std::chrono::duration<double>(clock::now() - started).count();
    int status = 0;
    rusage usage{};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    result.peak_kib = usage.ru_maxrss;
    if (watch_memory && result.peak_kib > limits.memory_kib && !result.timed_out) {
        result.over_memory = true;   // a peak between two samples
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    result.term_signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    return result;
}

void set_sanitizer_exit_codes()
{
    setenv("ASAN_OPTIONS", "exitcode=86:abort_on_error=0:detect_leaks=1", 0);
    setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1:exitcode=87", 0);
}

std::string directory_of_self()
{
    std::vector<char> buffer(PATH_MAX + 1, '\0');
    const ssize_t n = readlink("/proc/self/exe", buffer.data(), PATH_MAX);
    if (n <= 0) {
        return ".";
    }
    std::string path(buffer.data(), static_cast<std::size_t>(n));
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? "." : path.substr(0, slash);
}

}  // namespace support
