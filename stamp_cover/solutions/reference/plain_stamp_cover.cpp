// plain-stamp-cover: stamp-cover's answer the plain way, the reference of its timings: the
// grid in a vector of rows, every stamp of both kinds at every centre tried, the cells of
// each one that fits marked as covered, then every marked cell checked. Same input, same
// output, same (default, synchronised) streams, read with the standard stream operators; a
// benchmark helper, and an accepted solution that solver-judge's time limit is set with.
#include <iostream>
#include <string>
#include <vector>

int main()
{
    int n = 0, m = 0;
    if (!(std::cin >> n)) {
        std::cerr << "plain-stamp-cover: the input ends early\n";
        return 1;
    }
    if (n > 0 && !(std::cin >> m)) {
        std::cerr << "plain-stamp-cover: the input ends early\n";
        return 1;
    }
    if (n <= 0 || m <= 0) {   // no cells
        std::cout << "YES\n";
        return 0;
    }
    std::vector<std::string> grid(n, std::string(m, '.'));
    for (auto& row : grid) {
        for (char& c : row) {
            if (!(std::cin >> c)) {
                std::cerr << "plain-stamp-cover: the input ends early\n";
                return 1;
            }
        }
    }
    // The two stamps as offsets from the centre: the cross without its centre (its last
    // offset twice, so both have five), and the diagonal corners with the centre.
    const int stamps[2][5][2] = {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {0, 1}},
                                 {{-1, -1}, {-1, 1}, {1, -1}, {1, 1}, {0, 0}}};
    auto inside = [&](int i, int j) { return 0 <= i && i < n && 0 <= j && j < m; };
    std::vector<std::vector<bool>> covered(n, std::vector<bool>(m, false));
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            for (const auto& stamp : stamps) {
                bool fits = true;
                for (const auto& d : stamp) {
                    const int y = i + d[0], x = j + d[1];
                    fits = fits && (!inside(y, x) || grid[y][x] != '.');
                }
                if (!fits) {
                    continue;
                }
                for (const auto& d : stamp) {
                    if (inside(i + d[0], j + d[1])) {
                        covered[i + d[0]][j + d[1]] = true;
                    }
                }
            }
        }
    }
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < m; ++j) {
            if (grid[i][j] != '.' && !covered[i][j]) {
                std::cout << "NO\n";
                return 0;
            }
        }
    }
    std::cout << "YES\n";
    return 0;
}
