/*
 * Estimates how a candidate's running time grows with the input size, beside the suite's own
 * program. measure() times the start-up of both, then goes through the list from sizes(), smallest
 * first, running the suite before the candidate because its time sets the candidate's limit.
 * fit_series() takes the start-up off and fits a line through the logarithms; its slope feeds the
 * estimate for the full size and the sentence. text() and json() present the finished report.
 * Candidate points match the suite's by index and may end earlier, a pairing that text() relies
 * on.
 */
#include "judge_scaling.hpp"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "toolkit/containment.hpp"
#include "toolkit/process.hpp"
#include "toolkit/recipe.hpp"
#include "toolkit/reports.hpp"

namespace judge_scaling {
namespace {

using reports::fixed;

// Seeds of the series' instances and of the tiny one: apart from the test set's (1, 2, ...).
constexpr std::uint64_t series_seed = 9001;
// A size is run again while its runs so far took less than this in all (at most
// most_repeats runs), and the least time is kept: short runs are the noisy ones.
constexpr double repeat_budget_seconds = 0.3;
// With runs of 0.12 s a size is run three times: 0.24 s spent is still under the budget, 0.36 s is
// not.
constexpr std::size_t most_repeats = 5;
constexpr std::size_t start_up_runs = 5;
// The suite's runs have no limit of the judge's; this only keeps a broken machine from
// hanging the judge.
constexpr double suite_backstop_seconds = 600;
constexpr std::size_t least_output_limit = std::size_t{64} << 20;

// The time of a run as the series counts it: CPU time of the whole tree, as the limit is.
double run_time(const support::run_result& r) { return r.cpu_seconds; }

// A point is clear of start-up when its time is at least twice the start-up and 3 ms
// above it: below that the constant part and the timer's noise would set the slope.
double fit_floor(double start_up) { return std::max(0.003, start_up); }

// Seconds as a sentence says them: "40 s", "2.3 s", "0.05 s".
std::string seconds_text(double v)
{
    return (v >= 10 ? fixed(v, 0) : v >= 1 ? fixed(v, 1) : fixed(v, 2)) + " s";
}

std::string slope_text(const std::optional<fit>& f)
{
    return f ? "n^" + fixed(f->slope, 2) : "no slope (its runs are too short beside start-up)";
}

// Puts the name of the program into the error when run_child throws. How a started program ended
// is no exception here: callers read it from the result.
support::run_result run_or_fail(const std::vector<std::string>& command, const std::string& input,
                                const support::run_limits& limits, const std::string& who)
{
    try {
        return support::run_child(command, input, limits);
    } catch (const std::exception& e) {
        throw std::runtime_error(who + " cannot be started: " + e.what());
    }
}

}  // namespace

// A size below the full one is rounded to two significant digits (782 -> 780, 41017 ->
// 41000): round sizes are easy to read, and even ones, where an odd size is an edge
// that a program answers at once (quadrant-split's odd n).
std::int64_t round_size(double x, std::int64_t full)
{
    // Rounds up, but the 1e-9 taken off first keeps a floating-point remainder from lifting an
    // exact 10 to 11. The least size is 1.
    x = std::max(1.0, std::ceil(x - 1e-9));
    if (x >= 100) {
        // The unit is the place of the second digit: for 782 it is 10, and 78.2 units round to 78.
        const double unit = std::pow(10.0, std::floor(std::log10(x)) - 1);
        x = std::round(x / unit) * unit;
    }
    // Rounding may pass the full size: 997 would become 1000, and the minimum holds it at 997.
    return std::min(full, static_cast<std::int64_t>(x));
}

// The sizes grow by a constant factor, which spaces them evenly on the log scale: a full size of
// 1000 with count 4 and smallest 0.001 gives 1, 10, 100, 1000. Unless two_sizes is set, the second
// size stays at its full value.
std::vector<problems::dims> sizes(problems::dims full, bool two_sizes, std::size_t count, double smallest)
{
    std::vector<problems::dims> out;
    const auto scaled = [&](std::int64_t v, double f) { return f >= 1 ? v : round_size(static_cast<double>(v) * f, v); };
    for (std::size_t i = 0; i < count; ++i) {
        // The last factor is exactly 1, so the series ends at the full size unrounded; this also
        // spares count 1 the division by zero.
        const double f = i + 1 == count ? 1 : std::pow(smallest, 1 - static_cast<double>(i) / static_cast<double>(count - 1));
        const problems::dims d{scaled(full.first, f), two_sizes ? scaled(full.second, f) : full.second};
        // Small neighbours can round to the same size, which is then kept once.
        if (out.empty() || out.back().first != d.first || out.back().second != d.second) {
            out.push_back(d);
        }
    }
    return out;
}

// A least-squares line through (log n, log time). It also sets `fitted` in the points themselves,
// and text() and json() show that mark, so it has to run before them.
std::optional<fit> fit_series(std::vector<point>& points, double start_up)
{
    std::vector<double> xs, ys;
    for (point& p : points) {
        // With a start-up of 0.05 s a run of 0.09 s leaves 0.04 s of work and is passed over,
        // while 0.12 s leaves 0.07 s and counts. A wrong answer still counts, as its run was
        // finished; a run cut off at the limit does not.
        const double work = p.seconds - start_up;
        p.fitted = !p.over_limit && (p.verdict.empty() || p.verdict == "AC" || p.verdict == "WA") &&
                   work >= fit_floor(start_up) && p.size.first > 0;
        if (p.fitted) {
            xs.push_back(std::log(static_cast<double>(p.size.first)));
            ys.push_back(std::log(work));
        }
    }
    const std::size_t k = xs.size();
    // The error below divides by k - 2, so three points are the least. The marks are cleared as
    // well, or points would be shown as part of a fit that was not made.
    if (k < 3) {
        for (point& p : points) {
            p.fitted = false;
        }
        return std::nullopt;
    }
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < k; ++i) {
        mx += xs[i] / static_cast<double>(k);
        my += ys[i] / static_cast<double>(k);
    }
    double sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < k; ++i) {
        sxx += (xs[i] - mx) * (xs[i] - mx);
        sxy += (xs[i] - mx) * (ys[i] - my);
    }
    if (sxx <= 0) {
        return std::nullopt;
    }
    fit f;
    f.points = k;
    // The exponent of n: work of 0.1, 0.4 and 1.6 s at 1000, 2000 and 4000 gives 2, since the time
    // grows fourfold when n doubles.
    f.slope = sxy / sxx;
    double residuals = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const double r = ys[i] - (my + f.slope * (xs[i] - mx));
        residuals += r * r;
    }
    // The standard error of the slope: the squared residuals over k - 2 degrees of freedom,
    // divided by the spread of the sizes.
    f.error = std::sqrt(residuals / static_cast<double>(k - 2) / sxx);
    // The range of slopes between neighbouring points shows a bend that the single line would
    // hide. It takes the points in the order of their sizes.
    f.lowest = f.highest = (ys[1] - ys[0]) / (xs[1] - xs[0]);
    for (std::size_t i = 1; i < k; ++i) {
        const double local = (ys[i] - ys[i - 1]) / (xs[i] - xs[i - 1]);
        f.lowest = std::min(f.lowest, local);
        f.highest = std::max(f.highest, local);
    }
    return f;
}

// Needs s.program.problem and s.program.program set and s.sizes of at least 1. A suite run that
// fails within the series ends the measurement with a runtime_error; a candidate that fails there
// gets a verdict instead.
report measure(const settings& s, const std::function<void(const std::string&)>& progress)
{
    const problems::problem_info& problem = *s.program.problem;
    report r;
    r.shape = std::string(problems::shapes(problem).at(s.shape).name);
    r.full = s.full;
    r.size_counts = std::string(problem.size);
    r.two_sizes = problem.two_sizes;

    support::run_limits suite_limits;
    suite_limits.seconds = suite_backstop_seconds;
    // Half the range of size_t, in practice no cap on the output.
    suite_limits.output_bytes = std::size_t(-1) >> 1;
    const std::vector<std::string> suite_command{s.program_path};
    // The candidate is a shell command line, so it may carry arguments. The shell's own time is in
    // the start-up runs as well, and so comes off again in the fit.
    const std::vector<std::string> candidate_command{"/bin/sh", "-c", s.candidate};
    const std::string program_name(s.program.name());

    // Start-up: the least of a few runs on a tiny instance, for each.
    const std::string tiny =
        problems::generate(s.program, series_seed, {1, problem.two_sizes ? 1 : s.full.second}, s.shape);
    // A high starting value for the minimum taken over the runs below.
    r.suite.start_up = r.candidate.start_up = suite_backstop_seconds;
    progress("start-up of both, on a tiny instance");
    for (std::size_t i = 0; i < start_up_runs; ++i) {
        const auto a = run_or_fail(suite_command, tiny, suite_limits, program_name);
        r.suite.start_up = std::min(r.suite.start_up, run_time(a));
        support::run_limits limits = suite_limits;
        // Even on the tiny instance the candidate is held to a limit, set from the suite run just
        // before it.
        limits.seconds = s.limit_for(run_time(a));
        const auto b = run_or_fail(candidate_command, tiny, limits, "the candidate");
        r.candidate.start_up = std::min(r.candidate.start_up, run_time(b));
    }

    // One size: the suite's runs, then (unless `suite_only`) the candidate's, held to the
    // limit the suite's time sets.
    const auto at_size = [&](problems::dims size, bool suite_only) {
        // Generated once and given to both programs, so their times and answers belong to the same
        // instance.
        const std::string input = problems::generate(s.program, series_seed, size, s.shape);
        const std::string shown = problems::size_text(problem, size);
        progress("size " + shown);
        point suite_point;
        suite_point.size = size;
        support::run_result ref;
        double spent = 0;
        for (std::size_t i = 0; i < most_repeats && (i == 0 || spent < repeat_budget_seconds); ++i) {
            support::run_result run = run_or_fail(suite_command, input, suite_limits, program_name);
            if (run.status != 0 || run.timed_out) {
                throw std::runtime_error(program_name + " fails at size " + shown + " (" +
                                         (run.timed_out ? "time-out" : "status " + std::to_string(run.status)) + ": " +
                                         reports::first_line(run.err) + ")");
            }
            suite_point.seconds = i == 0 ? run_time(run) : std::min(suite_point.seconds, run_time(run));
            spent += run_time(run);
            // The first run's output is the one the candidate is judged against. It is moved last,
            // after its time has been read.
            if (i == 0) {
                ref = std::move(run);
            }
        }
        point p;
        p.size = size;
        p.limit = s.limit_for(suite_point.seconds);
        // p has no time or verdict here but does carry the limit, which the report needs for the
        // full size even when the candidate stopped earlier.
        if (suite_only) {
            return std::pair{suite_point, p};
        }
        support::run_limits limits;
        limits.seconds = p.limit;
        // Four times the suite's output, and at least 64 MiB: 20 MiB from the suite allows 80 MiB,
        // 1 MiB allows 64.
        limits.output_bytes = std::max(least_output_limit, 4 * ref.out.size());
        limits.memory_kib = s.memory_mib * 1024;
        spent = 0;
        for (std::size_t i = 0; i < most_repeats && (i == 0 || spent < repeat_budget_seconds); ++i) {
            const support::run_result cand = run_or_fail(candidate_command, input, limits, "the candidate");
            const double t = run_time(cand);
            spent += t;
            // Tested on repeats too, so one run past the limit makes the size a TLE. The time
            // noted is the limit, a lower bound and no measurement; over_limit keeps it out of the
            // fit.
            if (cand.timed_out || t > p.limit) {
                p.over_limit = true;
                p.seconds = p.limit;
                p.verdict = "TLE";
                break;
            }
            p.seconds = i == 0 ? t : std::min(p.seconds, t);
            if (i > 0) {
                continue;   // the verdict is the first run's
            }
            // Memory is asked about before the exit status, so that a run over the memory limit is
            // not called RTE. Too much output counts as WA whatever the status; otherwise the
            // answer is compared only when the status is 0.
            if (cand.over_memory) {
                p.verdict = "MLE";
            } else if (cand.too_much || (cand.status == 0 && answers::fault(*s.program.program, input, ref.out, cand.out,
                                                                              s.compare, {program_name}))) {
                p.verdict = "WA";
            } else {
                p.verdict = cand.status == 0 ? "AC" : "RTE";
            }
            // A run that broke off has no time worth repeating. A wrong answer goes on to its
            // repeats, since its time is still used.
            if (p.verdict == "MLE" || p.verdict == "RTE") {
                break;
            }
        }
        return std::pair{suite_point, p};
    };

    bool candidate_stopped = false;
    for (const problems::dims size : sizes(s.full, problem.two_sizes, s.sizes, s.smallest)) {
        // Once the candidate has stopped, the suite still runs the larger sizes: its own slope and
        // the limit at the full size depend on them.
        auto [suite_point, p] = at_size(size, candidate_stopped);
        if (!candidate_stopped && p.verdict == "TLE" && !r.candidate.points.empty() && !r.candidate.points.back().over_limit) {
            // Out of time between two sizes of the series: one more size halfway between
            // them (on the log scale) puts a point nearer the limit, where the leading
            // term of the cost weighs most.
            const problems::dims before = r.candidate.points.back().size;
            // Halfway on the log scale is the geometric mean: between 1000 and 4000 it is 2000.
            const auto middle = [](std::int64_t x, std::int64_t y) {
                return round_size(std::sqrt(static_cast<double>(x) * static_cast<double>(y)), y);
            };
            const problems::dims mid{middle(before.first, size.first), middle(before.second, size.second)};
            // Rounding can land on one of the ends: 3 and 4 give 4, and then no size is added.
            if (mid.first > before.first && mid.first < size.first) {
                // The middle size goes into both series before the larger one, which keeps the
                // sizes rising and the indexes of the two series paired.
                auto [suite_mid, p_mid] = at_size(mid, false);
                r.suite.points.push_back(suite_mid);
                r.candidate.points.push_back(p_mid);
                candidate_stopped = p_mid.verdict == "TLE";   // then the series' size is not run
            }
        }
        r.suite.points.push_back(suite_point);
        // The list from sizes() ends with the full size, so the limit there is set even when the
        // candidate was not run at it.
        if (size.first == s.full.first && size.second == s.full.second) {
            r.full_limit = p.limit;
        }
        if (!candidate_stopped) {
            r.candidate.points.push_back(p);
            candidate_stopped = p.verdict == "TLE" || p.verdict == "MLE" || p.verdict == "RTE";
        }
    }
    r.suite.slope = fit_series(r.suite.points, r.suite.start_up);
    r.candidate.slope = fit_series(r.candidate.points, r.candidate.start_up);

    // The candidate at the full size: measured, or along its fit from its last fitted point.
    const point& last = r.candidate.points.back();
    // `last` refers into the vector, so it is taken after the final push_back. The first size
    // gives the candidate a point whatever its verdict, so there is one to take.
    if (!last.over_limit && last.size.first == s.full.first && last.size.second == s.full.second) {
        r.full_time = last.seconds;
    } else if (r.candidate.slope) {
        for (auto p = r.candidate.points.rbegin(); p != r.candidate.points.rend(); ++p) {
            if (p->fitted) {
                // Only the work above start-up is scaled. With a start-up of 0.01 s, 0.51 s at
                // 1000 and slope 2, a full size of 4000 grows the work 16 times: 0.01 + 0.5 * 16 =
                // 8.01 s.
                const double grow = std::pow(static_cast<double>(s.full.first) / static_cast<double>(p->size.first),
                                             r.candidate.slope->slope);
                r.full_guess = r.candidate.start_up + (p->seconds - r.candidate.start_up) * grow;
                break;
            }
        }
    }

    // A measured time at the full size comes before an estimate, and an estimate before the bare
    // size at which the limit was passed, so the sentence holds one of the three at most.
    std::string sentence = (r.candidate.slope ? "about " : "") + slope_text(r.candidate.slope) + " (the suite: " +
                           slope_text(r.suite.slope) + ")";
    if (r.full_time) {
        sentence += "; at the full size it takes " + seconds_text(*r.full_time) + " against a limit of " +
                    seconds_text(r.full_limit);
    } else if (r.full_guess) {
        sentence += "; at the full size it would need about " + seconds_text(*r.full_guess) + " against a limit of " +
                    seconds_text(r.full_limit);
    } else if (last.over_limit) {
        sentence += "; it passes the limit of " + seconds_text(last.limit) + " at " + problems::size_text(problem, last.size);
    }
    if (!last.over_limit && last.verdict != "AC" && last.verdict != "WA") {
        sentence += "; the series stops at " + problems::size_text(problem, last.size) + " with " + last.verdict;
    }
    r.sentence = sentence;
    return r;
}

// The table has a row for each size of the suite's series; a "-" marks what is not known because
// the candidate has no point there.
std::string text(const report& r)
{
    std::string out = "scaling on shape " + r.shape + ", n = " + r.size_counts +
                      (r.two_sizes ? " (both sizes scaled together)" : "") + "; start-up taken off: candidate " +
                      fixed(r.candidate.start_up, 3) + " s, suite " + fixed(r.suite.start_up, 3) + " s\n";
    std::vector<std::vector<std::string>> rows = {{"size", "candidate", "suite", "limit", "verdict"}};
    for (std::size_t i = 0; i < r.suite.points.size(); ++i) {
        const point& q = r.suite.points[i];
        std::vector<std::string> row = {std::to_string(q.size.first) + (r.two_sizes ? "x" + std::to_string(q.size.second) : ""),
                                        "-", fixed(q.seconds, 3) + (q.fitted ? "" : "*"), "-", "-"};
        if (i < r.candidate.points.size()) {
            const point& p = r.candidate.points[i];
            row[1] = (p.over_limit ? ">" : "") + fixed(p.seconds, 3) + (p.fitted ? "" : "*");
            row[3] = fixed(p.limit, 2);
            row[4] = p.verdict;
        }
        rows.push_back(row);
    }
    // Each column is as wide as its longest cell, heads included, so the widths need all rows
    // built first.
    std::vector<std::size_t> width(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            width[c] = std::max(width[c], row[c].size());
        }
    }
    for (const auto& row : rows) {
        std::string line = "  ";
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::string pad(width[c] - row[c].size(), ' ');
            // The size column is padded on the right and the others on the left.
            line += c == 0 ? row[c] + pad : "  " + pad + row[c];
        }
        out += line + "\n";
    }
    const auto fit_line = [](const char* who, const std::optional<fit>& f) {
        if (!f) {
            return std::string("  ") + who + ": no slope (fewer than three runs clear of start-up)\n";
        }
        return std::string("  ") + who + ": slope " + fixed(f->slope, 2) + " +- " + fixed(f->error, 2) + " over " +
               std::to_string(f->points) + " sizes (between neighbours " + fixed(f->lowest, 2) + " .. " +
               fixed(f->highest, 2) + ")\n";
    };
    out += fit_line("candidate", r.candidate.slope) + fit_line("suite", r.suite.slope);
    out += "  (times in seconds, the least of up to 5 runs; * not in the fit: near start-up, or not a finished run)\n";
    out += "scaling: " + r.sentence + "\n";
    return out;
}

// Both series share one layout, but limit, over_limit and verdict are written for the candidate
// alone. Without a fit, or without a time or estimate for the full size, the key stays and its
// value is null, so a reader can count on the same keys.
json_report::value json(const report& r)
{
    using json_report::rounded;
    const auto one = [](const series& s, bool candidate) {
        json_report::value points = json_report::value::array();
        for (const point& p : s.points) {
            json_report::value q = {{"size", p.size.first}, {"size2", p.size.second}, {"seconds", rounded(p.seconds, 4)}};
            if (candidate) {
                q["limit"] = rounded(p.limit, 4);
                q["over_limit"] = p.over_limit;
                q["verdict"] = p.verdict;
            }
            q["fitted"] = p.fitted;
            points.push_back(q);
        }
        json_report::value v = {{"start_up", rounded(s.start_up, 4)}, {"points", points}};
        v["slope"] = s.slope ? rounded(s.slope->slope, 3) : json_report::value(nullptr);
        v["slope_error"] = s.slope ? rounded(s.slope->error, 3) : json_report::value(nullptr);
        v["local_slopes"] = s.slope ? json_report::value::array({rounded(s.slope->lowest, 3), rounded(s.slope->highest, 3)})
                                    : json_report::value(nullptr);
        return v;
    };
    return {
        {"shape", r.shape},
        {"full_size", r.full.first},
        {"full_size2", r.full.second},
        {"candidate", one(r.candidate, true)},
        {"suite", one(r.suite, false)},
        {"full_size_limit", rounded(r.full_limit, 4)},
        {"full_size_time", r.full_time ? rounded(*r.full_time, 4) : json_report::value(nullptr)},
        {"full_size_estimate", r.full_guess ? rounded(*r.full_guess, 3) : json_report::value(nullptr)},
        {"sentence", r.sentence},
    };
}

}  // namespace judge_scaling
