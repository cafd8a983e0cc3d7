// min-subsets: of all subsets of the positions 1 .. n, prints those of the smallest size
// that pass the doubling test (a running value from 0: a chosen position j subtracts 1,
// an unchosen one makes it 2 * (x + j - 1); accepted when it ends at 0).
// Input: one integer n, 0 <= n <= 26. Output: for each such subset in increasing mask
// order, its size on one line and its positions, each followed by a space, on the next;
// "0" and an empty line when no subset passes.
// Cost: O(2^(n/2) * n) time and O(2^(n/2)) memory by splitting the positions in two halves
// (see min_subsets.hpp), against 2^n * n for testing every subset on its own.
#include "min_subsets.hpp"

int main()
{
    suite::decouple_streams();
    return suite::run_guarded("min-subsets", min_subsets::solver);
}
