// A candidate that misbehaves with memory, for the tests of the tools' memory limit:
//   fake-candidate hold MIB SECONDS   touches MIB MiB and keeps them for SECONDS
//   fake-candidate spike MIB          makes MIB MiB resident and exits at once
//   fake-candidate own-group FILE     moves to a process group of its own, appends its pid
//                                     to FILE and sleeps
// It reads nothing and prints nothing; the shell command around it gives the answer.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3) {
        return 2;
    }
    if (std::strcmp(argv[1], "own-group") == 0) {
        setpgid(0, 0);
        FILE* pids = std::fopen(argv[2], "a");
        if (pids == nullptr) {
            return 3;
        }
        std::fprintf(pids, "%d\n", static_cast<int>(getpid()));
        std::fclose(pids);
        sleep(1013);
        return 0;
    }
    const std::size_t bytes = std::strtoull(argv[2], nullptr, 10) << 20;
    if (std::strcmp(argv[1], "spike") == 0) {
        // Made resident in one call, for as short a time as can be.
        void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0);
        return block == MAP_FAILED ? 3 : 0;
    }
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) {
        return 3;
    }
    std::memset(block, 1, bytes);
    if (std::strcmp(argv[1], "hold") == 0 && argc == 4) {
        usleep(static_cast<useconds_t>(std::atof(argv[3]) * 1e6));
        return 0;
    }
    return 2;
}
