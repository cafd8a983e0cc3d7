// Planted fault: every sum kept in a signed 32-bit accumulator, the most common contest
// bug of this problem. Run as "rangexor-c | this": it reads the right sums (one per
// line) and prints what a 32-bit sum holds after them, the low 32 bits read with their
// sign. Small instances never show it; a sum over the full size does. solver-stress
// rangexor-c must catch it with no option.
#include <cstdint>
#include <iostream>

int main()
{
    for (std::int64_t sum = 0; std::cin >> sum;) {
        std::cout << static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(sum))) << '\n';
    }
}
