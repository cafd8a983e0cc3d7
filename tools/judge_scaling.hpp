// solver-judge --scaling: how a candidate's time grows with the size of the instance,
// beside the suite program's. Both run on one shape at sizes in a geometric series (the
// full size / 256 up to the full size, both sizes of a two-size problem scaled together),
// each candidate run held to the judge's time limit for that size; the candidate's series
// stops at the first size it runs out of time. Each series gets a least-squares slope of
// log(time - start-up) against log(n), n the main size, with its spread over the points,
// and the judge says it in one sentence ("about n^1.98 (the suite: n^1.03); at the full
// size it would need about 40 s against a limit of 2 s").
//
// Start-up (starting the process, the shell in front of a candidate, an interpreter) is
// measured on a tiny instance and taken off every time, so that the slope is that of the
// work the instance costs. A point enters the fit only when its time is well clear of
// start-up (see fit_floor), else the slope would be that of the constant part.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/answers.hpp"
#include "toolkit/json_report.hpp"
#include "toolkit/problems.hpp"

namespace judge_scaling {

struct point {
    problems::dims size;
    double seconds = 0;      // the least over the runs made at this size
    double limit = 0;        // the candidate's time limit at this size (the suite: none)
    bool over_limit = false; // the run passed the limit: `seconds` is the limit, a lower bound
    std::string verdict;     // the candidate's: AC, WA, TLE, RTE, MLE (the suite's: empty)
    bool fitted = false;     // whether the point is one of the fit's
};

// The fitted slope of one series, where at least three points are clear of start-up.
struct fit {
    double slope = 0;
    double error = 0;          // the standard error of the slope (0 with three points on a line)
    double lowest = 0;         // the least and greatest slope between neighbouring fitted points
    double highest = 0;
    std::size_t points = 0;
};

struct series {
    std::vector<point> points;
    double start_up = 0;       // seconds: the least time of a run on a tiny instance
    std::optional<fit> slope;
};

struct report {
    std::string shape;
    problems::dims full;
    std::string size_counts;   // what n counts, from the problem
    bool two_sizes = false;
    series candidate;
    series suite;
    double full_limit = 0;              // the candidate's limit at the full size
    std::optional<double> full_time;    // the candidate's time at the full size, measured
    std::optional<double> full_guess;   // or extrapolated along its fit
    std::string sentence;
};

struct settings {
    problems::target program;
    std::string program_path;
    std::string candidate;             // a command line for /bin/sh
    std::size_t shape = 0;
    problems::dims full;
    std::function<double(double suite_seconds)> limit_for;   // the judge's time limit rule
    std::int64_t memory_mib = 0;
    answers::mode compare = answers::mode::tokens;
    std::size_t sizes = 8;
    double smallest = 1.0 / 256;       // the first size, as a fraction of the full size
};

// The sizes of the series: `count` sizes from full * smallest to full, geometric, each
// below the full size rounded to two significant digits, at least 1, and no size twice.
std::int64_t round_size(double size, std::int64_t full);
std::vector<problems::dims> sizes(problems::dims full, bool two_sizes, std::size_t count, double smallest);

// The least-squares slope of log(seconds - start_up) against log(n) over the points clear
// of start-up (marking them fitted); nothing with fewer than three.
std::optional<fit> fit_series(std::vector<point>& points, double start_up);

// Runs both series. `progress` is told each run as it starts.
report measure(const settings& s, const std::function<void(const std::string&)>& progress);

// The report as text lines (for the judge's table) and as JSON.
std::string text(const report& r);
json_report::value json(const report& r);

}  // namespace judge_scaling
