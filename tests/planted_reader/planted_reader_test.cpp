// Built with SUITE_PLANTED_READER_FAULT (see CMakeLists.txt): the shared reader with its
// planted fault takes each planted input as a window-sum instance, reading it field by
// field as window-sum does, while window-sum's validator refuses it. A judge that read with
// the shared reader would agree with the faulty program and report nothing.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "suite/input.hpp"
#include "window_sum/problem/validator.hpp"

namespace {

TEST(PlantedReader, SharedReaderTakesWhatTheValidatorRefuses)
{
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(PLANTED_INPUTS)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << file.rdbuf();
        const std::string text = bytes.str();
        ++seen;

        std::istringstream in(text);
        EXPECT_NO_THROW({
            const auto n = suite::read_int<std::int32_t>(in, "n");
            suite::read_int<std::int32_t>(in, "L");
            suite::read_int<std::int32_t>(in, "W");
            for (std::int32_t i = 0; i < n; ++i) {
                suite::read_int<std::int32_t>(in, "a value");
            }
        }) << entry.path();
        EXPECT_FALSE(window_validator::validate(text, window_validator::reader::window_sum).instance) << entry.path();
    }
    EXPECT_GT(seen, 0);
}

}  // namespace
