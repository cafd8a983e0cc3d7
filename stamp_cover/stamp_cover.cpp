// stamp-cover: can the marked cells of a grid be covered by stamps that avoid free cells?
// A stamp is centred on a grid cell: the cross stamp is the four orthogonal neighbours
// of the centre (not the centre), the diagonal stamp the four diagonal neighbours and
// the centre. Cells outside the grid never stop a stamp; stamps may overlap.
//
// Input: n and m, then n x m non-blank characters row by row ('.' a free cell, any other
// character a marked cell; blanks and line breaks between them are skipped).
// Output: "YES\n" when every marked cell lies in some stamp that holds no free cell,
// "NO\n" otherwise. n <= 0 answers "YES\n" without reading further; m <= 0 without
// reading a grid.
// Limits: at most 1008 rows and 1008 columns (the table keeps a zero border around the
// grid); the grid must hold all n x m characters.
// Cost: O(n m) time, one fixed table of 1010 x 1010 16-bit cells.
#include <cstdint>
#include <iostream>
#include <string>

#include "suite/input.hpp"

namespace {

constexpr int table_size = 1010;
constexpr int max_side = table_size - 2;   // rows 0 and n+1 (columns too) are the border

// Cell values: 0 covered or outside the grid, 1 free (never changes), 2 marked, not yet covered.
constexpr std::int16_t covered = 0;
constexpr std::int16_t free_cell = 1;
constexpr std::int16_t marked = 2;

std::int16_t state[table_size][table_size];

}  // namespace

int main()
{
    return suite::run_guarded("stamp-cover", [] {
        // No rows or no columns: nothing to cover, nothing more to read.
        const auto n = suite::read_int<std::int32_t>(std::cin, "n");
        if (n <= 0) {
            std::cout << "YES\n";
            return;
        }
        const auto m = suite::read_int<std::int32_t>(std::cin, "m");
        if (m <= 0) {
            std::cout << "YES\n";
            return;
        }
        suite::require(n <= max_side, "n = " + std::to_string(n) + " rows is more than " +
                                          std::to_string(max_side));
        suite::require(m <= max_side, "m = " + std::to_string(m) + " columns is more than " +
                                          std::to_string(max_side));

        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= m; ++c) {
                char ch{};
                if (!(std::cin >> ch)) {
                    suite::fail("the grid ends at row " + std::to_string(r) + ", column " +
                                std::to_string(c) + " of " + std::to_string(n) + " x " + std::to_string(m));
                }
                state[r][c] = ch == '.' ? free_cell : marked;
            }
        }

        // A stamp fits when none of its cells is free; free cells never change, so the
        // order of the centres does not matter and one sweep places every stamp that fits.
        for (int r = 1; r <= n; ++r) {
            std::int16_t* up = state[r - 1];
            std::int16_t* mid = state[r];
            std::int16_t* down = state[r + 1];
            for (int c = 1; c <= m; ++c) {
                // Each test reads all its cells (no early exit): fewer mispredicted branches.
                const bool cross_fits = (up[c] != free_cell) & (down[c] != free_cell) &
                                        (mid[c - 1] != free_cell) & (mid[c + 1] != free_cell);
                if (cross_fits) {
                    up[c] = down[c] = mid[c - 1] = mid[c + 1] = covered;
                }
                const bool diagonal_fits = (up[c - 1] != free_cell) & (up[c + 1] != free_cell) &
                                           (down[c + 1] != free_cell) & (down[c - 1] != free_cell) &
                                           (mid[c] != free_cell);
                if (diagonal_fits) {
                    up[c - 1] = up[c + 1] = down[c + 1] = down[c - 1] = mid[c] = covered;
                }
            }
        }

        for (int r = 1; r <= n; ++r) {
            for (int c = 1; c <= m; ++c) {
                if (state[r][c] == marked) {
                    std::cout << "NO\n";
                    return;
                }
            }
        }
        std::cout << "YES\n";
    });
}
