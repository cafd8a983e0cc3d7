// Planted fault: stamp-cover with the cells outside the grid treated as free, so no
// stamp may reach past an edge. solver-stress stamp-cover must catch it.
#include <iostream>
#include <string>
#include <vector>

int main()
{
    int n = 0, m = 0;
    std::cin >> n;
    if (n <= 0) {
        std::cout << "YES\n";
        return 0;
    }
    std::cin >> m;
    if (m <= 0) {
        std::cout << "YES\n";
        return 0;
    }
    std::vector<std::string> g(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(m), '.'));
    for (auto& row : g) {
        for (char& c : row) {
            std::cin >> c;
        }
    }
    // The bounds tests come first, so g is never indexed outside the grid. Off-grid cells count as
    // blocked, which also keeps the writes to covered in range.
    auto blocked = [&](int r, int c) { return r < 0 || r >= n || c < 0 || c >= m || g[r][c] == '.'; };   // the fault
    std::vector<std::vector<bool>> covered(static_cast<std::size_t>(n), std::vector<bool>(static_cast<std::size_t>(m)));
    const int cross[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    const int diagonal[5][2] = {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, 0}};
    // Checks all the cells before marking any, so a stamp blocked at its last cell leaves no
    // partial cover.
    auto stamp = [&](const int (*cells)[2], int count, int r, int c) {
        for (int i = 0; i < count; ++i) {
            if (blocked(r + cells[i][0], c + cells[i][1])) {
                return;
            }
        }
        for (int i = 0; i < count; ++i) {
            covered[r + cells[i][0]][c + cells[i][1]] = true;
        }
    };
    // Marks go to covered, not g, so the order of centres cannot change the result. In a full 3 x
    // 3 grid only the middle centre fits: its cross covers the four arms, its diagonal the corners
    // and centre, giving YES.
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < m; ++c) {
            stamp(cross, 4, r, c);
            stamp(diagonal, 5, r, c);
        }
    }
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < m; ++c) {
            if (g[r][c] != '.' && !covered[r][c]) {
                std::cout << "NO\n";
                return 0;
            }
        }
    }
    std::cout << "YES\n";
}
