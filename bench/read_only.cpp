// read-only: the baseline of the whole-program timings. It reads a whole instance with
// the same stream set-up as the program it stands beside, and does nothing else.
//   read-only sync|unsync ints    integers; a token that is not one is read as one character
//   read-only sync|unsync words   blank-delimited words
//   read-only sync|unsync chars   non-blank characters
// It prints one checksum so the reading cannot be optimised away.
#include <cstdint>
#include <iostream>
#include <string>

#include "suite/input.hpp"

int main(int argc, char** argv)
{
    const std::string setup = argc > 1 ? argv[1] : "sync";
    const std::string mode = argc > 2 ? argv[2] : "ints";
    if (setup == "unsync") {
        suite::decouple_streams();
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
    std::cout << sum << '\n';
    return 0;
}
