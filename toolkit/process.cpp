#include "toolkit/process.hpp"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cinttypes>
#include <climits>
#include <cmath>
#include <cstdint>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <mutex>
#include <set>
#include <stdexcept>

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/signalfd.h>
#include <sys/socket.h>
#include <sys/syscall.h>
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

// ---- starting a child through a keeper
//
// Every child runs under a keeper: a small process of ours that forks it, is the
// subreaper of everything it starts (an orphan of the child's tree becomes the keeper's
// child, never init's), and when the child ends or the run is cut off kills and reaps
// every process left in that tree before it reports. The tool speaks to the keeper over
// a socket: the keeper says "started" (or why the child could not start) and "ended"
// (the wait status, the largest peak of any process of the tree from the rusage of each
// as it is reaped, the time of the exit); the tool says "end it now". When the tool goes
// away by any means, its end of the socket closes and the keeper ends the tree.
//
// A process's peak resident memory (ru_maxrss) carries over through fork and exec: a
// child forked from a large process starts with that process's high-water mark. So
// keepers are forked by the launcher, a helper forked at start-up while the tool is still
// small (start_launcher); without it the tool forks them itself. The keeper's code runs
// in a copy of a process that may have other threads: it uses system calls only (no
// allocation, no locks) until it ends.

namespace {

struct keeper_plan {
    char* const* argv = nullptr;
    char* const* envp = nullptr;
    const char* stdout_path = nullptr;   // null: standard output is `out`
    bool own_group = false;
    long cpu_seconds = 0;                // 0: none; else the child's RLIMIT_CPU (soft; hard one more)
    int in = -1, out = -1, err = -1, report = -1;
};

// What a keeper says (and the tool's "end it now", kind 'K').
struct keeper_message {
    char kind = 0;              // 'S' started, 'E' cannot start, 'X' ended, 'K' end it now
    int error = 0;              // 'E': errno
    int pid = 0;                // 'S': the child's pid
    int keeper = 0;             // 'S': the keeper's own pid
    long long start_ns = 0;     // 'S': CLOCK_MONOTONIC just before the child was forked
    int wait_status = 0;        // 'X'
    long long peak_kib = 0;     // 'X': the largest ru_maxrss of the tree's processes
    long long exit_ns = 0;      // 'X': CLOCK_MONOTONIC at the child's exit
    long long cpu_ns = 0;       // 'X': user + system time of the whole tree (every process reaped)
};

long long monotonic_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

void send_message(int fd, const keeper_message& m)
{
    while (send(fd, &m, sizeof m, MSG_NOSIGNAL) < 0 && errno == EINTR) {
    }
}

// The report that a child could not be started, with the error that stopped it.
void send_start_error(int fd, int error)
{
    keeper_message m;
    m.kind = 'E';
    m.error = error;
    send_message(fd, m);
}

// Appends the decimal digits of n >= 0 at `out`; the end of what was written.
char* append_number(char* out, long n)
{
    char digits[24];
    int k = 0;
    do {
        digits[k++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (k > 0) {
        *out++ = digits[--k];
    }
    return out;
}

char* append_text(char* out, const char* text)
{
    while (*text != '\0') {
        *out++ = *text++;
    }
    return out;
}

// "/proc/<n><tail>" into `out` without the C library's formatting.
void proc_path(char* out, long n, const char* tail)
{
    *append_text(append_number(append_text(out, "/proc/"), n), tail) = '\0';
}

// Reads up to size - 1 bytes of a file, NUL-terminated; the count, or -1.
long read_small_file(const char* path, char* text, long size)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    long n = 0;
    for (;;) {
        const ssize_t got = read(fd, text + n, static_cast<std::size_t>(size - 1 - n));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        n += got;
        if (n == size - 1) {
            break;
        }
    }
    close(fd);
    text[n] = '\0';
    return n;
}

// The parent of a process, from /proc/<pid>/stat (the field after the state, which
// follows the name's last ')'); -1 when it cannot be read.
long parent_of(long pid)
{
    char path[48];
    proc_path(path, pid, "/stat");
    char text[512];
    if (read_small_file(path, text, sizeof text) <= 0) {
        return -1;
    }
    const char* at = nullptr;
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ')') {
            at = p;
        }
    }
    if (at == nullptr || at[1] != ' ' || at[2] == '\0' || at[3] != ' ') {
        return -1;
    }
    long ppid = 0;
    for (const char* p = at + 4; *p >= '0' && *p <= '9'; ++p) {
        ppid = ppid * 10 + (*p - '0');
    }
    return ppid;
}

// Sends SIGKILL to every child of the calling (single-threaded) process; the count sent,
// or -1 when its children cannot be listed.
int kill_my_children()
{
    const long self = getpid();
    char full[96];   // "/proc/<self>/task/<self>/children": the keeper has one thread
    *append_text(append_number(append_text(append_number(append_text(full, "/proc/"), self), "/task/"), self),
                 "/children") = '\0';
    int sent = 0;
    char text[8192];
    if (read_small_file(full, text, sizeof text) >= 0) {
        long pid = 0;
        bool in_number = false;
        for (const char* p = text;; ++p) {
            if (*p >= '0' && *p <= '9') {
                pid = pid * 10 + (*p - '0');
                in_number = true;
            } else {
                if (in_number && pid > 0) {
                    kill(static_cast<pid_t>(pid), SIGKILL);
                    ++sent;
                }
                pid = 0;
                in_number = false;
                if (*p == '\0') {
                    break;
                }
            }
        }
        // A list longer than the buffer: the rest are found on the next round.
        return sent;
    }
    // No children file on this system: every process's parent, from /proc.
    const int dir = open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
        return -1;
    }
    char entries[8192];
    for (;;) {
        const long n = syscall(SYS_getdents64, dir, entries, sizeof entries);
        if (n <= 0) {
            break;
        }
        for (long at = 0; at < n;) {
            struct entry {
                unsigned long long ino;
                long long off;
                unsigned short reclen;
                unsigned char type;
                char name[1];
            };
            const auto* e = reinterpret_cast<const entry*>(entries + at);
            at += e->reclen;
            long pid = 0;
            const char* p = e->name;
            for (; *p >= '0' && *p <= '9'; ++p) {
                pid = pid * 10 + (*p - '0');
            }
            if (*p == '\0' && pid > 0 && parent_of(pid) == self) {
                kill(static_cast<pid_t>(pid), SIGKILL);
                ++sent;
            }
        }
    }
    close(dir);
    return sent;
}

struct keeper_state {
    pid_t child = -1;
    bool child_reaped = false;
    int child_status = 0;
    long long exit_ns = 0;
    long long peak_kib = 0;
};

// Reaps one process (blocking or not): wait4's result, the pid reaped, 0 when none has
// ended yet, -1 with errno ECHILD when there is no child at all.
pid_t reap_one(keeper_state& k, bool block)
{
    int status = 0;
    rusage usage{};
    const pid_t pid = wait4(-1, &status, __WALL | (block ? 0 : WNOHANG), &usage);
    if (pid <= 0) {
        return pid;
    }
    if (usage.ru_maxrss > k.peak_kib) {
        k.peak_kib = usage.ru_maxrss;
    }
    if (pid == k.child) {
        k.child_reaped = true;
        k.child_status = status;
        if (k.exit_ns == 0) {
            k.exit_ns = monotonic_ns();
        }
    }
    return pid;
}

// Kills and reaps every process under the keeper: the children first; their orphans
// then become the keeper's children, and so on until none is left.
void end_tree(keeper_state& k)
{
    for (;;) {
        while (reap_one(k, false) > 0) {
        }
        const int killed = kill_my_children();
        if (killed < 0) {
            // Nothing to list them by: the child at least, and what has ended.
            if (!k.child_reaped) {
                kill(k.child, SIGKILL);
                while (!k.child_reaped && (reap_one(k, true) > 0 || errno == EINTR)) {
                }
            }
            while (reap_one(k, false) > 0) {
            }
            return;
        }
        if (killed == 0) {
            const pid_t r = reap_one(k, false);
            if (r < 0 && errno == ECHILD) {
                return;
            }
            if (r == 0) {
                reap_one(k, true);   // one not listed yet: it is killed on the next round
            }
            continue;
        }
        reap_one(k, true);
    }
}

[[noreturn]] void keeper_main(const keeper_plan& plan)
{
    // Every signal that can be blocked is: the keeper outlives a Ctrl-C to the tool's
    // group and ends its tree when the tool has gone. The child starts with none blocked.
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    // The descriptors the child gets go to 0, 1 and 2, the socket to the tool to 3; every
    // other descriptor the keeper inherited is closed (it may hold another run's pipes).
    int moved[4] = {plan.in, plan.out, plan.err, plan.report};
    for (int& fd : moved) {
        if (fd >= 0) {
            fd = fcntl(fd, F_DUPFD_CLOEXEC, 10);
        }
    }
    if (moved[1] < 0) {
        moved[1] = open("/dev/null", O_WRONLY | O_CLOEXEC);
    }
    for (int i = 0; i < 4; ++i) {
        if (moved[i] >= 0) {
            dup2(moved[i], i);
        }
    }
    if (syscall(SYS_close_range, 4u, ~0u, 0u) != 0) {
        for (int fd = 4; fd < 4096; ++fd) {
            close(fd);
        }
    }
    const int report = 3;
    fcntl(report, F_SETFD, FD_CLOEXEC);

    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, nullptr);
    sigset_t chld;
    sigemptyset(&chld);
    sigaddset(&chld, SIGCHLD);
    const int child_ended = signalfd(-1, &chld, SFD_CLOEXEC | SFD_NONBLOCK);

    int exec_error[2] = {-1, -1};
    if (pipe2(exec_error, O_CLOEXEC) != 0 || child_ended < 0) {
        send_start_error(report, errno);
        _exit(0);
    }
    keeper_state k;
    const long long start_ns = monotonic_ns();
    k.child = fork();
    if (k.child == 0) {
        // The child: its own group if asked, SIGPIPE at its default (the tool may ignore
        // it), no signal blocked, standard output to the file if asked.
        if (plan.own_group) {
            setpgid(0, 0);
        }
        struct sigaction by_default {};
        by_default.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &by_default, nullptr);
        sigaction(SIGCHLD, &by_default, nullptr);
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        if (plan.cpu_seconds > 0) {
            // Each process of the tree gets its own count; the tree's sum is the keeper's.
            const rlimit cpu{static_cast<rlim_t>(plan.cpu_seconds), static_cast<rlim_t>(plan.cpu_seconds + 1)};
            setrlimit(RLIMIT_CPU, &cpu);
        }
        int error = 0;
        if (plan.stdout_path != nullptr) {
            const int fd = open(plan.stdout_path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (fd < 0 || dup2(fd, 1) < 0) {
                error = errno;
            }
        }
        if (error == 0) {
            execve(plan.argv[0], plan.argv, plan.envp);
            error = errno;
        }
        while (write(exec_error[1], &error, sizeof error) < 0 && errno == EINTR) {
        }
        _exit(127);
    }
    close(exec_error[1]);
    if (k.child < 0) {
        send_start_error(report, errno);
        _exit(0);
    }
    if (plan.own_group) {
        setpgid(k.child, k.child);   // either side may set it first
    }
    int error = 0;
    ssize_t got = 0;
    while ((got = read(exec_error[0], &error, sizeof error)) < 0 && errno == EINTR) {
    }
    close(exec_error[0]);
    if (got > 0) {
        end_tree(k);
        send_start_error(report, error);
        _exit(0);
    }
    {
        keeper_message m;
        m.kind = 'S';
        m.pid = k.child;
        m.keeper = getpid();
        m.start_ns = start_ns;
        send_message(report, m);
    }
    // The keeper holds no copy of the child's streams: they close when the tree has gone.
    close(0);
    close(1);
    close(2);

    bool cut_off = false;
    while (!k.child_reaped && !cut_off) {
        pollfd fds[2] = {{report, POLLIN, 0}, {child_ended, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            cut_off = true;
            break;
        }
        if (fds[0].revents != 0) {
            keeper_message m;
            const ssize_t n = recv(report, &m, sizeof m, MSG_DONTWAIT);
            // "End it now", or the tool has gone.
            if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR) || (n > 0 && m.kind == 'K') ||
                (fds[0].revents & (POLLHUP | POLLERR)) != 0) {
                cut_off = true;
            }
        }
        if (fds[1].revents != 0) {
            signalfd_siginfo info;
            while (read(child_ended, &info, sizeof info) > 0) {
            }
            // The child's exit is seen before it is reaped, so that its group can still
            // be named: what the leader of a group left behind ends with it.
            siginfo_t exited{};
            if (waitid(P_PID, static_cast<id_t>(k.child), &exited, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                exited.si_pid == k.child) {
                k.exit_ns = monotonic_ns();
                if (plan.own_group) {
                    kill(-k.child, SIGKILL);
                }
                while (reap_one(k, false) > 0) {
                }
            } else {
                while (reap_one(k, false) > 0) {   // an orphan of the tree
                }
            }
        }
    }
    if (!k.child_reaped) {
        kill(plan.own_group ? -k.child : k.child, SIGKILL);
        kill(k.child, SIGKILL);
    }
    end_tree(k);
    keeper_message m;
    m.kind = 'X';
    m.wait_status = k.child_status;
    m.peak_kib = k.peak_kib;
    m.exit_ns = k.exit_ns;
    // The keeper is the subreaper of the tree and has reaped all of it: its children's
    // usage holds every process of the tree (each one's own and that of what it reaped).
    rusage tree{};
    if (getrusage(RUSAGE_CHILDREN, &tree) == 0) {
        const auto ns = [](const timeval& t) { return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_usec * 1000LL; };
        m.cpu_ns = ns(tree.ru_utime) + ns(tree.ru_stime);
    }
    send_message(report, m);
    _exit(0);
}

}  // namespace

// ---- the launcher

namespace {

// The tool's end of the launcher's socket, -1 when there is no launcher (or it has gone).
std::atomic<int> launcher_socket{-1};
pid_t launcher_pid = -1;

// At the tool's exit the launcher is told to end, and reaped, so that it is gone when the
// tool is (the keepers of runs still in progress end their trees on their own).
void stop_launcher()
{
    const int control = launcher_socket.exchange(-1);
    if (control < 0) {
        return;
    }
    shutdown(control, SHUT_RDWR);
    while (waitpid(launcher_pid, nullptr, 0) < 0 && errno == EINTR) {
    }
}

struct request_header {
    int own_group = 0;
    int argc = 0;
    int envc = 0;
    int has_path = 0;
    long cpu_seconds = 0;
};

constexpr std::size_t largest_request = 128 * 1024;

// The launcher's loop: every request, with the child's descriptors and the socket to the
// tool attached, becomes a keeper. It ends when the tool closes its end.
[[noreturn]] void launcher_main(int control)
{
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    control = fcntl(control, F_DUPFD_CLOEXEC, 3);
    if (syscall(SYS_close_range, 0u, static_cast<unsigned>(control) - 1, 0u) != 0) {
        for (int fd = 0; fd < control; ++fd) {
            close(fd);
        }
    }
    if (syscall(SYS_close_range, static_cast<unsigned>(control) + 1, ~0u, 0u) != 0) {
        for (int fd = control + 1; fd < 4096; ++fd) {
            close(fd);
        }
    }
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    std::set<pid_t> keepers;
    std::vector<char> buffer(largest_request + 1);
    for (;;) {
        pollfd p{control, POLLIN, 0};
        const int ready = poll(&p, 1, 1000);
        // Keepers that have ended, and whatever a killed keeper left: an orphan of its
        // tree comes here, and is ended at once.
        bool stray = false;
        for (int status = 0;;) {
            const pid_t pid = waitpid(-1, &status, WNOHANG | __WALL);
            if (pid <= 0) {
                break;
            }
            stray = stray || keepers.erase(pid) == 0 || WIFSIGNALED(status);
        }
        if (stray) {
            std::ifstream list("/proc/self/task/" + std::to_string(getpid()) + "/children");
            for (pid_t pid = 0; list >> pid;) {
                if (keepers.count(pid) == 0) {
                    kill(pid, SIGKILL);
                }
            }
        }
        if (ready <= 0 || p.revents == 0) {
            continue;
        }
        int fds[4] = {-1, -1, -1, -1};
        iovec io{buffer.data(), largest_request};
        alignas(cmsghdr) char control_data[CMSG_SPACE(sizeof fds)];
        msghdr message{};
        message.msg_iov = &io;
        message.msg_iovlen = 1;
        message.msg_control = control_data;
        message.msg_controllen = sizeof control_data;
        const ssize_t n = recvmsg(control, &message, MSG_CMSG_CLOEXEC);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            _exit(0);   // the tool has gone
        }
        int count = 0;
        for (cmsghdr* c = CMSG_FIRSTHDR(&message); c != nullptr; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_RIGHTS) {
                count = static_cast<int>((c->cmsg_len - CMSG_LEN(0)) / sizeof(int));
                std::memcpy(fds, CMSG_DATA(c), sizeof(int) * static_cast<std::size_t>(std::min(count, 4)));
            }
        }
        request_header h;
        std::vector<char*> strings;
        if (static_cast<std::size_t>(n) >= sizeof h) {
            std::memcpy(&h, buffer.data(), sizeof h);
            buffer[static_cast<std::size_t>(n)] = '\0';
            for (char* at = buffer.data() + sizeof h; at < buffer.data() + n; at += std::strlen(at) + 1) {
                strings.push_back(at);
            }
        }
        const int expected = h.has_path ? 3 : 4;
        const bool whole = count == expected && h.argc > 0 && h.envc >= 0 &&
                           strings.size() == static_cast<std::size_t>(h.argc + h.envc + h.has_path);
        if (whole) {
            std::vector<char*> argv(strings.begin(), strings.begin() + h.argc);
            argv.push_back(nullptr);
            std::vector<char*> envp(strings.begin() + h.argc, strings.begin() + h.argc + h.envc);
            envp.push_back(nullptr);
            keeper_plan plan;
            plan.argv = argv.data();
            plan.envp = envp.data();
            plan.stdout_path = h.has_path ? strings.back() : nullptr;
            plan.own_group = h.own_group != 0;
            plan.cpu_seconds = h.cpu_seconds;
            plan.in = fds[0];
            plan.err = fds[1];
            plan.report = fds[2];
            plan.out = h.has_path ? -1 : fds[3];
            const pid_t keeper = fork();
            if (keeper == 0) {
                keeper_main(plan);
            }
            if (keeper > 0) {
                keepers.insert(keeper);
            } else {
                send_start_error(fds[2], errno);
            }
        } else if (count >= 3) {
            send_start_error(fds[2], E2BIG);
        }
        for (int i = 0; i < std::min(count, 4); ++i) {
            close(fds[i]);
        }
    }
}

// Hands a start to the launcher; false when there is none or it cannot take it (the
// caller then forks the keeper itself).
bool hand_to_launcher(const std::vector<std::string>& args, const std::string& stdout_path, bool own_group,
                      long cpu_seconds, int in, int out, int err, int report)
{
    const int control = launcher_socket.load();
    if (control < 0) {
        return false;
    }
    std::string data(sizeof(request_header), '\0');
    request_header h;
    h.own_group = own_group;
    h.cpu_seconds = cpu_seconds;
    h.argc = static_cast<int>(args.size());
    h.has_path = !stdout_path.empty();
    for (const std::string& a : args) {
        data.append(a.c_str(), a.size() + 1);
    }
    for (char** e = environ; *e != nullptr; ++e) {
        data.append(*e, std::strlen(*e) + 1);
        ++h.envc;
    }
    if (h.has_path) {
        data.append(stdout_path.c_str(), stdout_path.size() + 1);
    }
    std::memcpy(data.data(), &h, sizeof h);
    if (data.size() > largest_request) {
        return false;
    }
    int fds[4] = {in, err, report, out};
    const int count = h.has_path ? 3 : 4;
    iovec io{data.data(), data.size()};
    alignas(cmsghdr) char control_data[CMSG_SPACE(sizeof fds)] = {};
    msghdr message{};
    message.msg_iov = &io;
    message.msg_iovlen = 1;
    message.msg_control = control_data;
    message.msg_controllen = CMSG_SPACE(sizeof(int) * count);
    cmsghdr* c = CMSG_FIRSTHDR(&message);
    c->cmsg_level = SOL_SOCKET;
    c->cmsg_type = SCM_RIGHTS;
    c->cmsg_len = CMSG_LEN(sizeof(int) * count);
    std::memcpy(CMSG_DATA(c), fds, sizeof(int) * count);
    for (;;) {
        if (sendmsg(control, &message, MSG_NOSIGNAL) >= 0) {
            return true;
        }
        if (errno != EINTR) {
            return false;
        }
    }
}

}  // namespace

void start_launcher()
{
    prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0);
    if (launcher_socket.load() >= 0) {
        return;
    }
    int pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0) {
        return;   // children are started by the tool itself
    }
    const pid_t pid = fork();
    if (pid == 0) {
        launcher_main(pair[1]);
    }
    close(pair[1]);
    if (pid < 0) {
        close(pair[0]);
        return;
    }
    launcher_pid = pid;
    launcher_socket = pair[0];
    std::atexit(stop_launcher);
}

// ---- the runs in progress, for end_every_run

namespace {

struct active_run {
    int socket = -1;   // the tool's end of the socket to the keeper
    int keeper = 0;    // 0 until the keeper has said it started
};

std::mutex runs_mutex;
std::set<active_run*> runs;
bool runs_ending = false;

// Registered from before the start to the end of the run.
class run_registration {
public:
    explicit run_registration(active_run& run) : run_(run)
    {
        std::lock_guard<std::mutex> lock(runs_mutex);
        if (runs_ending) {
            throw std::runtime_error("the tool is ending");
        }
        runs.insert(&run_);
    }
    ~run_registration()
    {
        std::lock_guard<std::mutex> lock(runs_mutex);
        runs.erase(&run_);
    }
    void started(int keeper)
    {
        std::lock_guard<std::mutex> lock(runs_mutex);
        run_.keeper = keeper;
    }
    run_registration(const run_registration&) = delete;
    run_registration& operator=(const run_registration&) = delete;

private:
    active_run& run_;
};

// The sizes of a keeper's tree now: the resident memory of all its processes summed,
// and the largest high-water mark of any one (VmRSS and VmHWM of /proc/<pid>/status),
// in KiB. The tree is found through each process's children (of every thread).
void tree_memory(int keeper, std::int64_t& sum_kib, std::int64_t& largest_kib)
{
    sum_kib = 0;
    largest_kib = 0;
    std::vector<long> pending{keeper};
    std::set<long> seen{keeper};
    while (!pending.empty()) {
        const long pid = pending.back();
        pending.pop_back();
        if (pid != keeper) {
            std::ifstream status("/proc/" + std::to_string(pid) + "/status");
            for (std::string line; std::getline(status, line);) {
                std::int64_t kib = 0;
                if (std::sscanf(line.c_str(), "VmRSS: %" SCNd64, &kib) == 1) {
                    sum_kib += kib;
                } else if (std::sscanf(line.c_str(), "VmHWM: %" SCNd64, &kib) == 1) {
                    largest_kib = std::max(largest_kib, kib);
                }
            }
        }
        const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
        DIR* dir = opendir(tasks.c_str());
        if (dir == nullptr) {
            continue;
        }
        while (const dirent* entry = readdir(dir)) {
            if (entry->d_name[0] < '1' || entry->d_name[0] > '9') {
                continue;
            }
            std::ifstream list(tasks + "/" + entry->d_name + "/children");
            for (long child = 0; list >> child;) {
                if (seen.insert(child).second) {
                    pending.push_back(child);
                }
            }
        }
        closedir(dir);
    }
}

}  // namespace

void end_every_run()
{
    std::vector<int> keepers;
    {
        std::lock_guard<std::mutex> lock(runs_mutex);
        runs_ending = true;
        for (active_run* run : runs) {
            shutdown(run->socket, SHUT_RDWR);   // the keeper ends its tree and exits
            if (run->keeper > 0) {
                keepers.push_back(run->keeper);
            }
        }
    }
    // A keeper exits once every process of its tree is reaped.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (const int keeper : keepers) {
        while (process_runs(keeper) && std::chrono::steady_clock::now() < deadline) {
            usleep(2000);
        }
    }
}

run_result run_process(const std::vector<std::string>& args, std::string_view input, const run_limits& limits)
{
    if (args.empty()) {
        throw std::runtime_error("no program to run");
    }
    pipe_pair in, out, err;
    int report_pair[2];
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, report_pair) != 0) {
        throw std::runtime_error(std::string("socketpair: ") + std::strerror(errno));
    }
    struct socket_end {
        int fd;
        ~socket_end() { if (fd >= 0) { close(fd); } }
    } report{report_pair[0]}, keeper_end{report_pair[1]};
    active_run run;
    run.socket = report.fd;
    run_registration registration(run);

    const long long started_ns = monotonic_ns();
    pid_t forked_keeper = -1;   // the keeper when the tool forked it itself (its parent reaps it)
    const int child_out = limits.stdout_path.empty() ? out.fd[1] : -1;
    const long cpu_seconds = limits.cpu_seconds > 0 ? static_cast<long>(std::ceil(limits.cpu_seconds)) : 0;
    if (!hand_to_launcher(args, limits.stdout_path, limits.own_group, cpu_seconds, in.fd[0], child_out, err.fd[1],
                          keeper_end.fd)) {
        std::vector<char*> argv;
        for (const std::string& a : args) {
            argv.push_back(const_cast<char*>(a.c_str()));
        }
        argv.push_back(nullptr);
        keeper_plan plan;
        plan.argv = argv.data();
        plan.envp = environ;
        plan.stdout_path = limits.stdout_path.empty() ? nullptr : limits.stdout_path.c_str();
        plan.own_group = limits.own_group;
        plan.cpu_seconds = cpu_seconds;
        plan.in = in.fd[0];
        plan.out = child_out;
        plan.err = err.fd[1];
        plan.report = keeper_end.fd;
        forked_keeper = fork();
        if (forked_keeper == 0) {
            keeper_main(plan);
        }
        if (forked_keeper < 0) {
            throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(errno));
        }
    }
    close(keeper_end.fd);
    keeper_end.fd = -1;
    auto reap_forked_keeper = [&] {
        if (forked_keeper > 0) {
            while (waitpid(forked_keeper, nullptr, 0) < 0 && errno == EINTR) {
            }
            forked_keeper = -1;
        }
    };
    keeper_message hello;
    ssize_t got = 0;
    while ((got = recv(report.fd, &hello, sizeof hello, 0)) < 0 && errno == EINTR) {
    }
    if (got != static_cast<ssize_t>(sizeof hello) || hello.kind != 'S') {
        reap_forked_keeper();
        const int error = got == static_cast<ssize_t>(sizeof hello) && hello.kind == 'E' ? hello.error : ECHILD;
        throw std::runtime_error("cannot start " + args[0] + ": " + std::strerror(error));
    }
    const pid_t pid = hello.pid;
    registration.started(hello.keeper);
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

    using clock = std::chrono::steady_clock;
    const auto deadline = clock::now() + std::chrono::duration_cast<clock::duration>(
                                             std::chrono::duration<double>(limits.seconds));
    run_result result;
    bool killed = false;
    auto kill_child = [&] {
        if (!killed) {
            keeper_message m;
            m.kind = 'K';
            send_message(report.fd, m);
            kill(limits.own_group ? -pid : pid, SIGKILL);
            killed = true;
        }
    };

    // Feed standard input and drain both outputs at once, so no pipe fills up and blocks,
    // until the child has ended (its keeper has then ended its whole tree, so no process
    // of it holds the outputs open) and both outputs are closed.
    std::size_t written = 0;
    if (input.empty()) {
        in.close_write();
    }
    char buffer[1 << 16];
    bool ended = false;
    keeper_message last;
    // Once the tree has gone the outputs close; something outside it that holds them open
    // is not waited for beyond a short grace.
    const auto grace = std::chrono::seconds(2);
    auto ended_at = clock::time_point{};
    auto ms_until = [](clock::time_point t) {
        return std::chrono::duration_cast<std::chrono::milliseconds>(t - clock::now()).count();
    };
    // The memory limit: the tree sampled every 20 ms while the child runs.
    const bool watch_memory = limits.memory_kib > 0;
    constexpr int memory_sample_ms = 20;
    std::int64_t sampled_peak = 0;
    auto next_sample = clock::now();
    auto check_memory = [&] {
        if (!watch_memory || killed || ended || clock::now() < next_sample) {
            return;
        }
        next_sample = clock::now() + std::chrono::milliseconds(memory_sample_ms);
        std::int64_t sum = 0, largest = 0;
        tree_memory(hello.keeper, sum, largest);
        sampled_peak = std::max({sampled_peak, sum, largest});
        if (sampled_peak > limits.memory_kib) {
            result.over_memory = true;
            kill_child();
        }
    };
    while (!ended || out.fd[0] >= 0 || err.fd[0] >= 0) {
        int wait_ms = -1;
        if (ended) {
            const auto left = ms_until(ended_at + grace);
            if (left <= 0) {
                break;
            }
            wait_ms = static_cast<int>(left);
        } else if (limits.seconds > 0 && !killed) {
            const auto left = ms_until(deadline);
            if (left <= 0) {
                result.timed_out = true;
                kill_child();
                continue;
            }
            wait_ms = static_cast<int>(std::min<long long>(left, 1000 * 1000));
        }
        if (watch_memory && !killed && !ended) {
            wait_ms = wait_ms < 0 ? memory_sample_ms : std::min(wait_ms, memory_sample_ms);
        }
        pollfd fds[4];
        int count = 0;
        auto watch = [&](int fd, short events) {
            if (fd >= 0) {
                fds[count++] = pollfd{fd, events, 0};
            }
        };
        watch(out.fd[0], POLLIN);
        watch(err.fd[0], POLLIN);
        watch(in.fd[1], POLLOUT);
        watch(ended ? -1 : report.fd, POLLIN);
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
            reap_forked_keeper();
            throw std::runtime_error("poll: " + why);
        }
        check_memory();
        for (int i = 0; i < count; ++i) {
            if (fds[i].revents == 0) {
                continue;
            }
            if (fds[i].fd == report.fd) {
                const ssize_t n = recv(report.fd, &last, sizeof last, MSG_DONTWAIT);
                if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                    continue;
                }
                if (n != static_cast<ssize_t>(sizeof last) || last.kind != 'X') {
                    // The keeper has gone without a word (killed): end what it kept.
                    kill(limits.own_group ? -pid : pid, SIGKILL);
                    last = keeper_message{};
                    last.kind = 'X';
                    last.wait_status = SIGKILL;   // as a wait status: killed by SIGKILL
                    last.exit_ns = monotonic_ns();
                }
                ended = true;
                ended_at = clock::now();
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
                if (sink.size() > limits.output_bytes && !killed && !ended) {
                    result.too_much = true;
                    kill_child();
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
    if (limits.watch) {
        limits.watch(pid, false);
    }
    reap_forked_keeper();

    // The child's own time, from its fork to its exit: the hand-over to the launcher and
    // the keeper's start, which a loaded machine may delay, are not the child's.
    const long long from_ns = hello.start_ns > 0 ? hello.start_ns : started_ns;
    result.seconds = static_cast<double>(std::max(last.exit_ns - from_ns, 0LL)) / 1e9;
    result.cpu_seconds = static_cast<double>(last.cpu_ns) / 1e9;
    // The peak: the largest any process of the tree reached (its rusage as it was reaped)
    // and, under a memory limit, the largest the tree's sampled sum reached. The verdict
    // is made from this same figure.
    result.peak_kib = std::max<std::int64_t>(last.peak_kib, sampled_peak);
    if (watch_memory && result.peak_kib > limits.memory_kib && !result.timed_out) {
        result.over_memory = true;   // a peak between two samples
    }
    const int status = last.wait_status;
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
