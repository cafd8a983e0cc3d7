// Problem packages as contest systems load them (both versions of the problem package
// format: `legacy`, and `2025-09`): solver-judge --verify checks one, solver-judge
// --package judges a candidate with one's own data, output validator and limits.
//
// A package is untrusted input: nothing is read through a symbolic link or outside its
// folder, and every program of it (validators, submissions, their build scripts) is built
// from its source in a scratch folder and run contained (toolkit/process.hpp) with a time
// and a memory cap, never through a shell that would read its file names.
#pragma once

namespace package_tool {

// When the command line asks for --verify or --package, does it (or prints their help,
// with --help) and returns the exit status; else returns -1 and solver-judge's usual
// options are read.
int run_if_asked(int argc, char** argv);

}  // namespace package_tool
