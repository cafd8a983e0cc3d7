// run-measured OUT COMMAND [ARGS...]: runs COMMAND on this process's standard streams,
// waits for it, and writes "<wall seconds> <peak resident KiB> <exit status> <user seconds>
// <system seconds>" to OUT (one line; the CPU times are the kernel's accounting of the child).
// The timings runner starts programs through it so that the peak memory reported is the
// program's own: a child forked from a large process (the Python runner) counts its
// parent's pages until it execs, a child of this small static program counts almost none.
#include <chrono>
#include <cstdio>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: run-measured OUT COMMAND [ARGS...]\n");
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("run-measured: fork");
        return 2;
    }
    if (pid == 0) {
        execv(argv[2], argv + 2);
        std::perror("run-measured: exec");
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) < 0) {
        std::perror("run-measured: wait");
        return 2;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::FILE* out = std::fopen(argv[1], "w");
    if (out == nullptr) {
        std::perror("run-measured: result file");
        return 2;
    }
    const auto cpu = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    std::fprintf(out, "%.6f %ld %d %.6f %.6f\n", seconds, usage.ru_maxrss, code, cpu(usage.ru_utime), cpu(usage.ru_stime));
    std::fclose(out);
    return 0;
}
