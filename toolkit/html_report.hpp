// The tools' report pages (solver-judge --report, solver-stress --report): one HTML file
// that needs nothing else to be read: no network, no library fetched when it is viewed;
// its style sheet and script are files of the tree (toolkit/report_page/) embedded at
// build time, its plots small SVG drawn here.
//
// Everything a page quotes from a run (the candidate's command, its output, test names)
// goes through html(): the bytes are untrusted, so markup characters are escaped and any
// byte that is not well-formed, printable UTF-8 is shown as \xHH; nothing a candidate
// prints reaches the page as markup or as a raw byte.
// GTest-free.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/html_text.hpp"

namespace html_report {

// html(text): text as HTML character data or an attribute value (html_text.hpp).

// A path as an href: relative links stay relative; every byte but letters, digits and
// "-._~/" percent-encoded, so no path can end the attribute or name a scheme.
std::string href(std::string_view path);

// One cell of a table: what it shows, and the value it sorts by where that is a number.
struct cell {
    std::string text;
    std::optional<double> value;
};

struct table {
    std::string id;                       // the table element's id (the tests find it by it)
    std::vector<std::string> head;
    std::vector<bool> numeric;            // per column: sorted as numbers
    std::vector<std::vector<cell>> rows;
    std::vector<std::string> row_class;   // per row, e.g. "row-WA" (may be empty)
};

// One line of a log-log plot: its points (x, y > 0), those that are only lower bounds
// (a run stopped at its limit) drawn hollow, and its fitted slope where there is one.
struct plot_point {
    double x = 0, y = 0;
    bool lower_bound = false;
    bool fitted = false;
};
struct plot_line {
    std::string name;                // "candidate", "suite"
    std::string css;                 // its class: the colour (report.css)
    std::vector<plot_point> points;
    std::optional<double> slope;
};
struct loglog_plot {
    std::string x_label, y_label;
    std::vector<plot_line> lines;
    std::vector<plot_point> limit;   // the time limit at each size, drawn as a line
};
std::string svg(const loglog_plot& p);

// Horizontal bars, one a row (memory per test), with a limit as a line where one is set.
struct bar {
    std::string label;
    double value = 0;
    std::string css;
};
std::string svg_bars(const std::vector<bar>& bars, const std::string& unit, std::optional<double> limit);

// What a failed test (or stress case) shows: its verdict and message, the place where a
// wrong answer parts from the expected one, how to make its input again, the link to the
// saved files, and a drawing of the answer where the problem has one (trusted markup made
// by the suite, not by the candidate).
struct failure {
    std::string name, verdict, message;
    std::string remake;                   // the command (or file) that makes the input again
    std::vector<std::pair<std::string, std::string>> saved;   // (what, path) links
    std::optional<std::string> expected, got;                 // the two answers, for a WA
    std::string drawing;
};

struct page {
    std::string title;
    std::vector<std::pair<std::string, std::string>> facts;   // shown as a list of terms
    std::string verdict;                                      // AC WA ... (the page's badge)
    std::optional<std::string> scaling_sentence;
    std::optional<loglog_plot> scaling;
    std::optional<table> scaling_table;
    std::optional<table> verdicts;
    std::vector<bar> memory;
    std::optional<double> memory_limit;
    std::vector<failure> failures;
};

// The page, whole.
std::string render(const page& p);

}  // namespace html_report
