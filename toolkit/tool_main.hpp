// The outermost frame of every tool's main: what the tool's own code did not catch is a
// fault of the tool (a mistake in a problem package's declaration, a broken invariant,
// memory that ran out where nothing expected it), never the user's. It ends the tool
// with one line "<tool>: internal fault: <what>" on standard error and the status
// internal_fault_status, the same for every tool, where an uncaught exception would
// otherwise abort it with a core dump and a message of the C++ runtime.
// GTest-free.
#pragma once

#include <cstdio>
#include <exception>
#include <new>
#include <string>

namespace support {

// EX_SOFTWARE of <sysexits.h>: "an internal software error has been detected".
inline constexpr int internal_fault_status = 70;

// The one line said of an internal fault: its text on one line.
inline std::string internal_fault_line(const char* tool, std::string what)
{
    for (char& c : what) {
        if (c == '\n' || c == '\r') {
            c = ' ';
        }
    }
    return std::string(tool) + ": internal fault: " + what + "\n";
}

// main's status: body()'s, or internal_fault_status when it throws.
template <class Body>
int tool_main(const char* tool, Body&& body) noexcept
{
    std::string line;
    try {
        return body();
    } catch (const std::bad_alloc&) {
        line = internal_fault_line(tool, "out of memory");
    } catch (const std::exception& e) {
        line = internal_fault_line(tool, e.what());
    } catch (...) {
        line = internal_fault_line(tool, "an exception of no standard type");
    }
    std::fputs(line.c_str(), stderr);
    return internal_fault_status;
}

}  // namespace support
