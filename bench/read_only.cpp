// read-only: the floors of the whole-program timings. It reads a whole instance with a
// given stream set-up and does nothing else, or, given an answer file, reads the instance
// and then writes the answer's bytes: what a program whose answer is large cannot go
// below (reading its input and writing its output).
//   read-only SETUP ints [ANSWER]    integers; a token that is not one is read as one character
//   read-only SETUP words [ANSWER]   blank-delimited words
//   read-only SETUP chars [ANSWER]   non-blank characters
// SETUP is the set-up of the program it stands beside:
//   sync        the default, synchronised and tied standard streams
//   unsync      the suite's fast-reading set-up (suite::decouple_streams)
//   std-unsync  the standard library's own unsynchronised streams, untied
// Without ANSWER it prints one checksum so the reading cannot be optimised away; with it,
// the answer file is read whole after the instance and written to standard output in one
// call of the stream it would be written with.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "suite/input.hpp"

int main(int argc, char** argv)
{
    const std::string setup = argc > 1 ? argv[1] : "sync";
    const std::string mode = argc > 2 ? argv[2] : "ints";
    const char* answer = argc > 3 ? argv[3] : nullptr;
    if (setup == "unsync") {
        suite::decouple_streams();
    } else if (setup == "std-unsync") {
        std::ios::sync_with_stdio(false);
        std::cin.tie(nullptr);
    } else if (setup != "sync") {
        std::cerr << "read-only: unknown stream set-up " << setup << " (sync, unsync or std-unsync)\n";
        return 1;
    }
    std::uint64_t sum = 0;
    if (mode == "words") {
        std::string w;
        while (std::cin >> w) {
            sum += w.size();
        }
    } else if (mode == "chars") {
        char c;
        while (std::cin >> c) {
            sum += static_cast<unsigned char>(c);
        }
    } else {
        long long x;
        for (;;) {
            if (std::cin >> x) {
                sum += static_cast<std::uint64_t>(x);
                continue;
            }
            if (std::cin.eof()) {
                break;
            }
            std::cin.clear();
            char c;
            if (!(std::cin >> c)) {
                break;
            }
            sum += static_cast<unsigned char>(c);
        }
    }
    if (answer == nullptr) {
        std::cout << sum << '\n';
        return 0;
    }
    std::ifstream file(answer, std::ios::binary);
    if (!file) {
        std::cerr << "read-only: cannot read the answer file " << answer << '\n';
        return 1;
    }
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    return std::cout ? 0 : 1;
}
