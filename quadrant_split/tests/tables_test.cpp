// The programs' tables: the allocator that maps large tables on their own.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "big_pages.hpp"
#include "read_points.hpp"
#include "support.hpp"

namespace quadsplit {
namespace {

constexpr std::int32_t lo = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t hi = std::numeric_limits<std::int32_t>::max();

// Below 1 MiB a table comes from operator new; from there on it is a mapping of whole
// 2 MiB blocks (outside AddressSanitizer, which keeps every table on its heap). A table
// that grows across that line keeps its contents.
TEST(BigPageAllocator, LargeTablesStartOnABlockBoundaryAndKeepTheirContents)
{
    using allocator = big_page_allocator<std::uint64_t>;
    std::vector<std::uint64_t, allocator> table;
    for (std::uint64_t i = 0; i < 600000; ++i) {   // 4.8 MB, moved a few times on the way
        table.push_back(i * 2654435761u);
    }
    for (std::uint64_t i = 0; i < table.size(); ++i) {
        ASSERT_EQ(table[i], i * 2654435761u) << "entry " << i;
    }
#if !defined(QUADSPLIT_UNDER_ASAN)
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(table.data()) % allocator::block, 0u);
#endif
    // A table that fills its last block to the end: every byte of it can be written.
    std::vector<std::uint64_t, allocator> exact(allocator::block / sizeof(std::uint64_t), 1);
    exact.back() = 2;
    EXPECT_EQ(exact.front() + exact.back(), 3u);
}

}  // namespace
}  // namespace quadsplit
