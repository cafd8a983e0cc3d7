#include "support.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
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
    ~pipe_pair() { close_read(); close_write(); }
    void close_read() { if (fd[0] >= 0) { close(fd[0]); fd[0] = -1; } }
    void close_write() { if (fd[1] >= 0) { close(fd[1]); fd[1] = -1; } }
};

}  // namespace

run_result run(std::string_view program, std::string_view input, const run_options& options)
{
    const std::string path = program_path(program);
    pipe_pair in, out, err;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.fd[0], 0);
    if (options.stdout_path.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out.fd[1], 1);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, options.stdout_path.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
    }
    posix_spawn_file_actions_adddup2(&actions, err.fd[1], 2);

    // The test ignores SIGPIPE (a child may stop reading early); the child gets it back.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& a : options.args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, path.c_str(), &actions, &attr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        throw std::runtime_error("cannot start " + path + ": " + std::strerror(rc));
    }
    in.close_read();
    out.close_write();
    err.close_write();
    if (!options.stdout_path.empty()) {
        out.close_read();   // the child writes to the file, not to this pipe
    }
    set_nonblocking(in.fd[1]);

    // Feed standard input and drain both outputs at once, so no pipe fills up and blocks.
    run_result result;
    std::size_t written = 0;
    if (input.empty()) {
        in.close_write();
    }
    char buffer[1 << 16];
    while (out.fd[0] >= 0 || err.fd[0] >= 0) {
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
        if (poll(fds, static_cast<nfds_t>(count), -1) < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw std::runtime_error(std::string("poll: ") + std::strerror(errno));
        }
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
            } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                source.close_read();
            }
        }
    }
    in.close_write();

    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    result.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return result;
}

std::uint64_t rng::next()
{
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::int64_t rng::uniform(std::int64_t lo, std::int64_t hi)
{
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    if (span == 0) {   // the whole 64-bit range
        return static_cast<std::int64_t>(next());
    }
    // Lemire's multiply-shift with rejection: exactly uniform.
    const std::uint64_t threshold = (0 - span) % span;
    for (;;) {
        const unsigned __int128 m = static_cast<unsigned __int128>(next()) * span;
        if (static_cast<std::uint64_t>(m) >= threshold) {
            return static_cast<std::int64_t>(static_cast<std::uint64_t>(lo) +
                                             static_cast<std::uint64_t>(m >> 64));
        }
    }
}

bool rng::chance(std::uint64_t num, std::uint64_t den)
{
    return static_cast<std::uint64_t>(uniform(0, static_cast<std::int64_t>(den) - 1)) < num;
}

std::string instance_report(std::uint64_t seed, std::string_view input)
{
    constexpr std::size_t shown = 4000;
    std::string text = "seed " + std::to_string(seed) + ", input (" +
                       std::to_string(input.size()) + " bytes):\n";
    text.append(input.substr(0, shown));
    if (input.size() > shown) {
        text += "\n... (cut; the seed regenerates it)";
    }
    return text;
}

namespace {

std::string show(std::string_view text)
{
    constexpr std::size_t shown = 2000;
    std::string s = "\"";
    s.append(text.substr(0, shown));
    s += text.size() > shown ? "...\"" : "\"";
    return s;
}

}  // namespace

::testing::AssertionResult answers(std::string_view program, std::string_view input,
                                   std::string_view expected)
{
    const run_result r = run(program, input);
    if (r.status == 0 && r.err.empty() && r.out == expected) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << program << " status " << r.status << "\n  stdout   " << show(r.out)
           << "\n  expected " << show(expected) << "\n  stderr   " << show(r.err);
}

void expect_golden(std::string_view program, const std::vector<golden_case>& cases)
{
    for (const golden_case& c : cases) {
        EXPECT_TRUE(answers(program, c.input, c.expected)) << "case: " << c.name << "\ninput: " << show(c.input);
    }
}

::testing::AssertionResult rejected(std::string_view program, std::string_view input,
                                    std::string_view fragment, std::string_view out)
{
    const run_result r = run(program, input);
    const std::string prefix = std::string(program) + ": ";
    const bool one_line = !r.err.empty() && r.err.back() == '\n' &&
                          r.err.find('\n') == r.err.size() - 1;
    if (r.status == 1 && one_line && r.err.rfind(prefix, 0) == 0 &&
        r.err.find(fragment) != std::string::npos && r.out == out) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << program << " status " << r.status << " (want 1)\n  stderr   " << show(r.err)
           << "\n  want one line starting " << show(prefix) << " containing " << show(fragment)
           << "\n  stdout   " << show(r.out) << "\n  want     " << show(out);
}

void expect_rejected(std::string_view program, const std::vector<bad_case>& cases)
{
    for (const bad_case& c : cases) {
        EXPECT_TRUE(rejected(program, c.input, c.fragment, c.out)) << "case: " << c.name << "\ninput: " << show(c.input);
    }
}

}  // namespace support
