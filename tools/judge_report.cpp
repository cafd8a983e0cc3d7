/*
 * Turns a finished run into files: the input and both answers of each failing test, and one HTML
 * page. save_failing() writes the former and returns their paths by row; page() takes that list,
 * which must be in the order of r.rows, gathers facts, tables, plot and failures in a
 * html_report::page and has it rendered; write_page() stores the text. Rows point to their specs
 * and the run to its scaling report, so both must outlive these calls.
 */
#include "judge_report.hpp"

#include <filesystem>
#include <system_error>

#include "toolkit/files.hpp"
#include "toolkit/html_report.hpp"
#include "toolkit/reports.hpp"

namespace judge_report {
namespace {

using reports::fixed;

// Answers drawn on a page (each up to a few hundred KB of SVG): the first failures'.
constexpr std::size_t most_drawings = 3;

// The folders become part of the name, so the saved files lie flat in one folder:
// "secret/group1/03-hand" gives "secret-group1-03-hand".
std::string file_stem(const problems::test_spec& t)
{
    std::string name = t.name;
    for (char& c : name) {
        c = c == '/' ? '-' : c;
    }
    return name;
}

// A test with `example` set is pointed to by its path; for the others the generator command is
// asked for.
std::string remake(const run& r, const problems::test_spec& t)
{
    if (t.example) {
        return "the room's example " + std::string(t.example->room) + "/examples/" + std::string(t.example->stem) + ".in";
    }
    return problems::generator_command(r.program, t);
}

// Heads, numeric flags and cells go by position, so a new column needs an entry in all three. The
// number beside a cell's text is the value without ">" or rounding; a missing ratio reads "-" and
// carries -1.
html_report::table verdict_table(const run& r)
{
    html_report::table t;
    t.id = "verdicts";
    t.head = {"test", "size", "verdict", "time", "suite", "limit", "ratio", "memory (MiB)"};
    t.numeric = {false, false, false, true, true, true, true, true};
    for (const test_row& row : r.rows) {
        // A TLE shows the limit as a lower bound, whatever row.time holds: with a limit of 2 the
        // time reads ">2.000" and its number is 2.
        const bool over = row.verdict == "TLE";
        const double shown = over ? row.limit : row.time;
        t.rows.push_back({{row.test->name, {}},
                          {row.size, {}},
                          {row.verdict, {}},
                          {(over ? ">" : "") + fixed(shown, 3), shown},
                          {fixed(row.suite_time, 3), row.suite_time},
                          {fixed(row.limit, 2), row.limit},
                          {row.ratio ? (over ? ">" : "") + fixed(*row.ratio, 2) : "-", row.ratio.value_or(-1)},
                          {fixed(static_cast<double>(row.peak_kib) / 1024, 1), static_cast<double>(row.peak_kib) / 1024}});
        t.row_class.push_back("row-" + row.verdict);
    }
    return t;
}

// Candidate and suite points are paired by index: the candidate's series may end earlier, but up
// to there its sizes must be the suite's. The plot places a point by its first size alone, while
// the table shows both, as "100x50", when there are two.
void add_scaling(html_report::page& p, const judge_scaling::report& s)
{
    p.scaling_sentence = "scaling: " + s.sentence;
    html_report::loglog_plot plot;
    plot.x_label = "n (" + s.size_counts + ")";
    plot.y_label = "seconds";
    const auto line = [](const std::string& name, const judge_scaling::series& series) {
        html_report::plot_line l{name, name, {}, {}};
        for (const judge_scaling::point& q : series.points) {
            l.points.push_back({static_cast<double>(q.size.first), q.seconds, q.over_limit, q.fitted});
        }
        if (series.slope) {
            l.slope = series.slope->slope;
        }
        return l;
    };
    plot.lines = {line("candidate", s.candidate), line("suite", s.suite)};
    // The limit at every size the suite ran: the candidate's limit is set from its time.
    for (std::size_t i = 0; i < s.suite.points.size(); ++i) {
        // 0 stands for no limit at hand: sizes past the candidate's last point are left out here.
        const double limit = i < s.candidate.points.size() ? s.candidate.points[i].limit : 0;
        if (limit > 0) {
            plot.limit.push_back({static_cast<double>(s.suite.points[i].size.first), limit});
        }
    }
    // Carries the limit on to the full size when the candidate stopped before it. If its last
    // point is at 1000 of 10000, the line ends with a point at 10000 from s.full_limit; a series
    // that reached the full size gets no second point there.
    if (s.full_limit > 0 && (plot.limit.empty() || plot.limit.back().x < static_cast<double>(s.full.first))) {
        plot.limit.push_back({static_cast<double>(s.full.first), s.full_limit});
    }
    p.scaling = plot;

    html_report::table t;
    t.id = "scaling-points";
    t.head = {"size", "candidate (s)", "suite (s)", "limit (s)", "verdict"};
    t.numeric = {true, true, true, true, false};
    for (std::size_t i = 0; i < s.suite.points.size(); ++i) {
        const judge_scaling::point& q = s.suite.points[i];
        // The row starts with the suite's time alone; the "-" cells stay as they are where the
        // candidate has no point.
        std::vector<html_report::cell> row = {
            {std::to_string(q.size.first) + (s.two_sizes ? "x" + std::to_string(q.size.second) : ""),
             static_cast<double>(q.size.first)},
            {"-", -1},
            {fixed(q.seconds, 3), q.seconds},
            {"-", -1},
            {"-", {}}};
        if (i < s.candidate.points.size()) {
            const judge_scaling::point& c = s.candidate.points[i];
            row[1] = {(c.over_limit ? ">" : "") + fixed(c.seconds, 3), c.seconds};
            row[3] = {fixed(c.limit, 2), c.limit};
            row[4] = {c.verdict, {}};
        }
        t.rows.push_back(row);
    }
    p.scaling_table = t;
}

}  // namespace

std::vector<std::vector<std::string>> save_failing(const std::string& dir, const run& r)
{
    std::error_code error;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(dir, error);
    if (error) {
        throw support::write_error("cannot make the folder " + dir + ": " + error.message());
    }
    std::vector<std::vector<std::string>> saved(r.rows.size());
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const test_row& row = r.rows[i];
        if (row.verdict == "AC") {
            continue;
        }
        const std::string base = dir + "/" + file_stem(*row.test);
        // A new set for each test, so its three files are committed together and a throw at a
        // later test leaves the earlier tests' files in place.
        support::staged_files files;
        files.add(base + ".in", row.input);
        files.add(base + ".expected", row.expected);
        files.add(base + ".got", row.got);
        files.commit();
        // Filled after the commit, so the list names files that were written.
        saved[i] = {base + ".in", base + ".expected", base + ".got"};
    }
    return saved;
}

// r.program.problem must be set. r.program.program may be null, and then the problem counts as one
// without a checker.
std::string page(const run& r, const std::vector<std::vector<std::string>>& saved, const std::string& page_path)
{
    html_report::page p;
    const problems::problem_info& problem = *r.program.problem;
    std::size_t failed = 0;
    for (const test_row& row : r.rows) {
        // The && keeps accepted rows out of the count, and the old value is 0 at the first failure
        // alone: AC, WA, TLE give the verdict "WA" and a count of 2.
        if (row.verdict != "AC" && failed++ == 0) {
            p.verdict = row.verdict;
        }
    }
    if (failed == 0) {
        p.verdict = "AC";
    }
    p.title = "solver-judge: " + r.candidate + " on " + std::string(problem.name);
    p.facts = {{"problem", std::string(problem.name) + ": " + std::string(problem.solves)},
               {"judged against", std::string(r.program.name())},
               {"candidate", r.candidate},
               {"time limit", r.limit_rule},
               {"memory limit", r.memory_mib ? std::to_string(r.memory_mib) + " MiB" : "none"},
               {"verdict", p.verdict + (failed ? " (" + std::to_string(failed) + " of " + std::to_string(r.rows.size()) +
                                                     " tests not accepted)"
                                              : " (all " + std::to_string(r.rows.size()) + " tests accepted)")}};
    if (r.scaling) {
        add_scaling(p, *r.scaling);
    }
    if (!r.rows.empty()) {
        p.verdicts = verdict_table(r);
    }
    for (const test_row& row : r.rows) {
        p.memory.push_back({row.test->name, static_cast<double>(row.peak_kib) / 1024,
                            row.verdict == "AC" ? "candidate" : "failed"});
    }
    if (r.memory_mib) {
        p.memory_limit = static_cast<double>(r.memory_mib);
    }
    // Links to the saved files, relative to the page's folder where both are known.
    std::error_code error;
    // Both paths are made absolute before they are compared: a page at out/report.html links
    // out/fail/a.in as "fail/a.in". Where no relative path can be had, the link is the absolute
    // one.
    const std::filesystem::path page_dir = std::filesystem::absolute(page_path, error).parent_path();
    const auto link = [&](const std::string& file) {
        std::error_code e;
        const std::filesystem::path relative = std::filesystem::relative(std::filesystem::absolute(file, e), page_dir, e);
        return e || relative.empty() ? std::filesystem::absolute(file, e).string() : relative.string();
    };
    const problems::answer_checker* checker = r.program.program ? r.program.program->checker : nullptr;
    std::size_t drawn = 0;
    for (std::size_t i = 0; i < r.rows.size(); ++i) {
        const test_row& row = r.rows[i];
        if (row.verdict == "AC") {
            continue;
        }
        html_report::failure f;
        f.name = row.test->name;
        f.verdict = row.verdict;
        f.message = row.message;
        f.remake = remake(r, *row.test);
        // `saved` may be empty, when no files were written; the failure then has no links.
        if (i < saved.size() && saved[i].size() == 3) {
            f.saved = {{"input", link(saved[i][0])}, {"expected", link(saved[i][1])}, {"got", link(saved[i][2])}};
        }
        if (row.verdict == "WA") {
            // `drawn` counts wrong answers that can be drawn, so a TLE before them uses up no
            // drawing. With a checker that cannot draw, neither text is shown: an answer that
            // differs from the expected one may still be right, and the message has to tell what
            // failed. Without a checker both texts are given for comparison.
            if (checker && checker->draw) {
                f.drawing = drawn++ < most_drawings
                                ? checker->draw(row.input, row.got)
                                : "<p class=\"note\">(drawn for the first " + std::to_string(most_drawings) +
                                      " answers not accepted only)</p>";
            } else if (!checker) {
                f.expected = row.expected;
                f.got = row.got;
            }
        }
        p.failures.push_back(std::move(f));
    }
    return html_report::render(p);
}

void write_page(const std::string& path, const std::string& text)
{
    support::staged_files file;
    file.add(path, text);
    file.commit();
}

}  // namespace judge_report
