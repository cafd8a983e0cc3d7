// Ending a tool's children when the tool itself is ended: SIGINT, SIGTERM and SIGHUP end
// every child started through run_child, and every process those children started, before
// the tool dies of the same signal, so the caller sees the usual status of that signal and
// nothing the tool started lives on. Shared by solver-stress and solver-judge.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "toolkit/process.hpp"

namespace support {

// Blocks SIGINT, SIGTERM and SIGHUP (those not ignored at start-up: one ignored as nohup
// does with SIGHUP stays ignored) and starts the thread that waits for them. Call it
// before any other thread starts, so that every thread inherits the mask.
void handle_ending_signals();

// run_process for a child of its own process group, known to the signal handling from its
// start to its end (limits.watch, when set, is called as well). Once an ending signal is
// being handled no child starts: the call waits for the signal to end the process.
run_result run_child(const std::vector<std::string>& args, std::string_view input, run_limits limits);

}  // namespace support
