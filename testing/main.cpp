// Test entry shared by every test binary.
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

#include "toolkit/process.hpp"

int main(int argc, char** argv)
{
    // The programs under test inherit these: in a sanitizer build a report fails the test.
    support::set_sanitizer_exit_codes();
    // solver-judge caches its time-limit calibrations; the tests' go to the build folder,
    // never to the user's cache.
    setenv("XDG_CACHE_HOME", SUITE_BIN_DIR "/../test-cache", 1);
    // Writing to a child that stopped reading must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
