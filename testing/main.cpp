// Test entry shared by every test binary.
#include <csignal>
#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The programs under test inherit these. In a sanitizer build a report must fail the
    // test with a status no program uses (1 is the suite's bad-input status).
    setenv("ASAN_OPTIONS", "exitcode=86:abort_on_error=0:detect_leaks=1", 0);
    setenv("UBSAN_OPTIONS", "halt_on_error=1:print_stacktrace=1:exitcode=87", 0);
    // Writing to a child that stopped reading must not kill the test.
    std::signal(SIGPIPE, SIG_IGN);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
