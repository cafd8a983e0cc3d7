/*
 * Turns a filled page structure into one HTML string by plain appending, without touching files or
 * keeping state between calls. Control runs from render() down: it writes the head and the facts,
 * then each section that has data, calling the plot, bar, table and failure builders, which return
 * finished markup fragments. Text from the page goes through html() and link targets through
 * href() at the point where it is appended, so a fragment must not be escaped a second time. The
 * exceptions, appended as they are, are a failure's drawing and the embedded style sheet and
 * script.
 */
#include "toolkit/html_report.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "toolkit/answers.hpp"
#include "toolkit/reports.hpp"

// The page's style sheet and script (toolkit/report_page/), embedded by the build
// (cmake/embed_files.cmake).
namespace report_page {
// Declared here by hand, so the namespace and signature must match the embedded definition exactly
// or the program will not link. render() asks for the names "report.css" and "report.js".
std::string_view file(std::string_view name);
}

namespace html_report {
namespace {

using reports::fixed;

// A number for an SVG coordinate.
std::string at(double v) { return fixed(v, 1); }

// One side of a wrong answer at the token where it parts from the other: its line, cut
// to some 60 bytes around the token, the token marked.
std::string context(std::string_view answer, const std::optional<answers::token_place>& place)
{
    // An empty place means this side has no token at the parting, as when one answer is a prefix
    // of the other.
    if (!place) {
        return "<span class=\"ended\">(the answer has ended)</span>";
    }
    constexpr std::size_t around = 60;
    // The search starts one byte before the token so that it finds the newline that opens the
    // token's line. At offset 0 there is no such byte, and the next statement ignores the result.
    const std::size_t start = answer.rfind('\n', place->offset == 0 ? 0 : place->offset - 1);
    std::size_t line_start = start == std::string_view::npos || place->offset == 0 ? 0 : start + 1;
    if (place->offset > 0 && answer[place->offset - 1] == '\n') {
        line_start = place->offset;
    }
    std::size_t line_end = answer.find('\n', place->offset);
    line_end = line_end == std::string_view::npos ? answer.size() : line_end;
    // The excerpt starts at most 60 bytes before the token but never before its line: with the
    // token at offset 100 of a line starting at 70 it starts at 70, and with the line starting at
    // 0 it starts at 40. The cut counts bytes, so it may split a UTF-8 character; html() then
    // shows the leftover bytes as \xHH.
    const std::size_t from = std::max(line_start, place->offset > around ? place->offset - around : 0);
    // At most 200 bytes of the token are marked, so one huge token cannot flood the page.
    const std::size_t token_end = place->offset + std::min<std::size_t>(place->length, 200);
    const std::size_t to = std::min(line_end, token_end + around);
    // The pieces are cut from the raw answer first and escaped afterwards. Escaping first would
    // shift the offsets and could cut an entity in half.
    return "line " + std::to_string(place->line) + ", column " + std::to_string(place->column) + ": <code>" +
           (from > line_start ? "&hellip;" : "") + html(answer.substr(from, place->offset - from)) + "<mark>" +
           html(answer.substr(place->offset, token_end - place->offset)) + (token_end < place->offset + place->length ? "&hellip;" : "") +
           "</mark>" + html(answer.substr(token_end, to > token_end ? to - token_end : 0)) +
           (to < line_end ? "&hellip;" : "") + "</code>";
}

std::string render_table(const table& t)
{
    std::string out = "<table class=\"sortable\" id=\"" + html(t.id) + "\"><thead><tr>";
    for (std::size_t c = 0; c < t.head.size(); ++c) {
        // The flags may be fewer than the columns; a column without one is typed as text.
        const bool numeric = c < t.numeric.size() && t.numeric[c];
        out += "<th data-type=\"" + std::string(numeric ? "number" : "text") + "\" title=\"sort by this column\">" +
               html(t.head[c]) + "</th>";
    }
    out += "</tr></thead><tbody>";
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        // Row classes may likewise be fewer than the rows. The data-order attribute keeps the
        // row's original position, which sorting would otherwise lose.
        const std::string cls = r < t.row_class.size() ? t.row_class[r] : "";
        out += "<tr data-order=\"" + std::to_string(r) + "\"" + (cls.empty() ? "" : " class=\"" + html(cls) + "\"") + ">";
        for (const cell& c : t.rows[r]) {
            // The number goes into data-value apart from the shown text, so a cell can display a
            // unit or a phrase and still carry a plain number to sort by. A cell without a value
            // gets no attribute.
            out += "<td" + (c.value ? " data-value=\"" + fixed(*c.value, 6) + "\"" : std::string()) + ">" + html(c.text) + "</td>";
        }
        out += "</tr>";
    }
    return out + "</tbody></table>\n";
}

std::string render_failure(const failure& f)
{
    std::string out = "<section class=\"failure\" id=\"failure-" + href(f.name) + "\"><h3>" + html(f.name) +
                      " <span class=\"badge verdict-" + html(f.verdict) + "\">" + html(f.verdict) + "</span></h3>";
    out += "<p class=\"message\">" + html(f.message) + "</p>";
    // The comparison needs both answers, and the table is written only when first_parting() finds
    // a difference.
    if (f.expected && f.got) {
        if (const auto part = answers::first_parting(*f.expected, *f.got)) {
            out += "<table class=\"parting\"><tr><th>expected</th><td>" + context(*f.expected, part->expected) +
                   "</td></tr><tr><th>got</th><td>" + context(*f.got, part->got) + "</td></tr></table>";
            // The index counts from 0, the sentence from 1: index 4 is shown as token 5.
            out += "<p class=\"note\">token " + std::to_string(part->index + 1) + " is the first that differs</p>";
        }
    }
    if (!f.drawing.empty()) {
        // Appended without html(), since escaping would show the drawing's tags as text. Whoever
        // fills this field must supply finished markup and never put a candidate's output in it.
        out += "<div class=\"drawing\">" + f.drawing + "</div>";
    }
    if (!f.remake.empty()) {
        out += "<p>made by: <code class=\"remake\">" + html(f.remake) + "</code></p>";
    }
    if (!f.saved.empty()) {
        out += "<p>saved:";
        for (const auto& [what, path] : f.saved) {
            out += " <a href=\"" + href(path) + "\">" + html(what) + "</a>";
        }
        out += "</p>";
    }
    return out + "</section>\n";
}

}  // namespace

std::string href(std::string_view path)
{
    std::string out;
    for (const char ch : path) {
        // The cast matters twice: isalnum() is undefined for a negative char, and a sign-extended
        // byte would print as more than two hex digits.
        const auto c = static_cast<unsigned char>(ch);
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            out += ch;
        } else {
            // Room for the percent sign, two hex digits and the terminating zero: a space becomes
            // %20. The percent sign, "?" and "#" are encoded too, so a file name holding them is
            // not read as an escape, a query or a fragment.
            char buffer[4];
            std::snprintf(buffer, sizeof buffer, "%%%02X", c);
            out += buffer;
        }
    }
    // A first segment with a colon in it would read as a scheme; percent-encoding the
    // colon above already rules that out.
    return out;
}

// The plots are drawn here as plain SVG elements: a page that embeds no plotting library
// and fetches none stays one small file that opens anywhere, and a log-log plot of a few
// series is a few dozen lines.
std::string svg(const loglog_plot& p)
{
    // The margins hold text: tick labels on the left and below, the legend on the right. They
    // leave a plot area of 426 by 318.
    constexpr double width = 640, height = 380, left = 64, right = 150, top = 16, bottom = 46;
    // The bounds start inverted, so the first usable point sets all four. If none is found x0
    // stays above x1, which the test below uses to detect an empty plot.
    double x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    const auto take = [&](const plot_point& q) {
        // Logarithms exist only for positive values, so other points are skipped here, and the
        // drawing code below must apply the same filter.
        if (q.x > 0 && q.y > 0) {
            x0 = std::min(x0, std::log10(q.x)), x1 = std::max(x1, std::log10(q.x));
            y0 = std::min(y0, std::log10(q.y)), y1 = std::max(y1, std::log10(q.y));
        }
    };
    for (const plot_line& l : p.lines) {
        std::for_each(l.points.begin(), l.points.end(), take);
    }
    std::for_each(p.limit.begin(), p.limit.end(), take);
    if (!(x0 <= x1)) {
        return "<p>no points to plot</p>";
    }
    // Whole decades on both axes.
    x0 = std::floor(x0), x1 = std::max(std::ceil(x1), x0 + 1);
    y0 = std::floor(y0), y1 = std::max(std::ceil(y1), y0 + 1);
    const double plot_w = width - left - right, plot_h = height - top - bottom;
    // With an axis from 3 to 6, x = 10000 lands a third of the way along, at 64 + 142 = 206.
    const auto sx = [&](double x) { return left + (std::log10(x) - x0) / (x1 - x0) * plot_w; };
    // SVG's y grows downward, so the distance is measured from the top decade y1.
    const auto sy = [&](double y) { return top + (y1 - std::log10(y)) / (y1 - y0) * plot_h; };
    std::string out = "<svg class=\"plot\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + at(width) + " " +
                      at(height) + "\" width=\"" + at(width) + "\" height=\"" + at(height) + "\" role=\"img\">";
    out += "<rect class=\"frame\" x=\"" + at(left) + "\" y=\"" + at(top) + "\" width=\"" + at(plot_w) + "\" height=\"" +
           at(plot_h) + "\"/>";
    // Labels from 10^-4 to 10^6 are written in full, with just enough decimals (-2 gives 0.01);
    // others take the short form, such as 1e7.
    const auto power = [](double e) {
        const int k = static_cast<int>(std::lround(e));
        return k >= 0 && k <= 6 ? fixed(std::pow(10.0, k), 0) : k < 0 && k >= -4 ? fixed(std::pow(10.0, k), -k) : "1e" + std::to_string(k);
    };
    // Here e is already an exponent, so the position is computed directly; sx() would take its
    // logarithm again.
    for (double e = x0; e <= x1 + 1e-9; ++e) {
        const double x = left + (e - x0) / (x1 - x0) * plot_w;
        out += "<line class=\"grid\" x1=\"" + at(x) + "\" y1=\"" + at(top) + "\" x2=\"" + at(x) + "\" y2=\"" +
               at(top + plot_h) + "\"/><text class=\"tick\" x=\"" + at(x) + "\" y=\"" + at(top + plot_h + 16) +
               "\" text-anchor=\"middle\">" + power(e) + "</text>";
    }
    for (double e = y0; e <= y1 + 1e-9; ++e) {
        const double y = top + (y1 - e) / (y1 - y0) * plot_h;
        out += "<line class=\"grid\" x1=\"" + at(left) + "\" y1=\"" + at(y) + "\" x2=\"" + at(left + plot_w) + "\" y2=\"" +
               at(y) + "\"/><text class=\"tick\" x=\"" + at(left - 6) + "\" y=\"" + at(y + 4) +
               "\" text-anchor=\"end\">" + power(e) + "</text>";
    }
    out += "<text class=\"label\" x=\"" + at(left + plot_w / 2) + "\" y=\"" + at(height - 8) + "\" text-anchor=\"middle\">" +
           html(p.x_label) + "</text>";
    // After the turn by -90 degrees a point (x, y) lands at (y, -x). The negative x therefore puts
    // the label at the plot's vertical middle, and y = 16 becomes its distance from the left edge.
    out += "<text class=\"label\" transform=\"rotate(-90)\" x=\"" + at(-(top + plot_h / 2)) + "\" y=\"16\" text-anchor=\"middle\">" +
           html(p.y_label) + "</text>";
    // A skipped point leaves no gap: the line joins its neighbours. The class is inserted as
    // given, so callers escape it.
    const auto polyline = [&](const std::vector<plot_point>& points, const std::string& cls) {
        std::string xy;
        for (const plot_point& q : points) {
            if (q.x > 0 && q.y > 0) {
                xy += at(sx(q.x)) + "," + at(sy(q.y)) + " ";
            }
        }
        return "<polyline class=\"" + cls + "\" points=\"" + xy + "\"/>";
    };
    // SVG paints in document order, so drawing the limit first keeps the series and their points
    // on top of it.
    if (!p.limit.empty()) {
        out += polyline(p.limit, "limit");
    }
    double legend_y = top + 12;
    for (const plot_line& l : p.lines) {
        out += polyline(l.points, "series " + html(l.css));
        for (const plot_point& q : l.points) {
            if (q.x <= 0 || q.y <= 0) {
                continue;
            }
            out += "<circle class=\"point " + html(l.css) + (q.lower_bound ? " lower-bound" : "") +
                   (q.fitted ? " fitted" : "") + "\" data-series=\"" + html(l.name) + "\" cx=\"" + at(sx(q.x)) +
                   "\" cy=\"" + at(sy(q.y)) + "\" r=\"4\"><title>" + html(l.name) + ": n = " + fixed(q.x, 0) + ", " +
                   (q.lower_bound ? "over " : "") + fixed(q.y, 3) + " s" + (q.fitted ? "" : " (not in the fit)") +
                   "</title></circle>";
        }
        // The legend entry is written even when the series has no drawable point, so the reader
        // still sees its name and slope.
        out += "<circle class=\"point-key " + html(l.css) + "\" cx=\"" + at(width - right + 16) + "\" cy=\"" + at(legend_y - 4) +
               "\" r=\"4\"/><text class=\"legend\" x=\"" + at(width - right + 26) + "\" y=\"" + at(legend_y) + "\">" +
               html(l.name) + (l.slope ? ": n^" + fixed(*l.slope, 2) : ": no slope") + "</text>";
        legend_y += 20;
    }
    // legend_y now stands one row below the last series, which is where the limit's own entry
    // goes.
    if (!p.limit.empty()) {
        out += "<line class=\"limit\" x1=\"" + at(width - right + 8) + "\" y1=\"" + at(legend_y - 4) + "\" x2=\"" +
               at(width - right + 24) + "\" y2=\"" + at(legend_y - 4) + "\"/><text class=\"legend\" x=\"" +
               at(width - right + 26) + "\" y=\"" + at(legend_y) + "\">time limit</text>";
    }
    return out + "</svg>";
}

std::string svg_bars(const std::vector<bar>& bars, const std::string& unit, std::optional<double> limit)
{
    constexpr double width = 640, label_w = 250, row = 18, right = 80;
    // Starting from the limit puts it in the scale, so its line stays inside the drawing even when
    // all bars are far below it.
    double most = limit.value_or(0);
    for (const bar& b : bars) {
        most = std::max(most, b.value);
    }
    // Avoids dividing by zero when there is no limit and no positive value.
    most = most > 0 ? most : 1;
    const double height = row * static_cast<double>(bars.size()) + 8;
    const double bar_w = width - label_w - right;
    std::string out = "<svg class=\"bars\" xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " + at(width) + " " +
                      at(height) + "\" width=\"" + at(width) + "\" height=\"" + at(height) + "\">";
    double y = 4;
    for (const bar& b : bars) {
        // The longest possible bar is 310 wide: with a limit of 256 as the largest value, a bar of
        // 64 is 77.5 wide. The minimum of 1 keeps a zero value visible as a sliver.
        const double w = std::max(1.0, b.value / most * bar_w);
        out += "<text class=\"tick\" x=\"" + at(label_w - 6) + "\" y=\"" + at(y + 12) + "\" text-anchor=\"end\">" +
               html(b.label) + "</text><rect class=\"bar " + html(b.css) + "\" x=\"" + at(label_w) + "\" y=\"" + at(y + 2) +
               "\" width=\"" + at(w) + "\" height=\"" + at(row - 4) + "\"><title>" + html(b.label) + ": " +
               fixed(b.value, 1) + " " + html(unit) + "</title></rect><text class=\"tick\" x=\"" + at(label_w + w + 4) +
               "\" y=\"" + at(y + 12) + "\">" + fixed(b.value, 1) + " " + html(unit) + "</text>";
        y += row;
    }
    if (limit) {
        const double x = label_w + *limit / most * bar_w;
        out += "<line class=\"limit\" x1=\"" + at(x) + "\" y1=\"0\" x2=\"" + at(x) + "\" y2=\"" + at(height) + "\"/>";
    }
    return out + "</svg>";
}

std::string render(const page& p)
{
    std::string out = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
                      // Nothing is loaded from anywhere: the page is the whole report.
                      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; "
                      "style-src 'unsafe-inline'; script-src 'unsafe-inline'; img-src data:\">"
                      "<title>" + html(p.title) + "</title><style>\n";
    // Browsers do not decode entities inside style and script elements, so both files go in
    // unescaped. Neither may contain the closing tag of its element, which would end it early.
    out += report_page::file("report.css");
    out += "</style></head><body>\n<header><h1>" + html(p.title) + " <span class=\"badge verdict-" + html(p.verdict) +
           "\" id=\"verdict\">" + html(p.verdict) + "</span></h1><dl class=\"facts\">";
    for (const auto& [term, text] : p.facts) {
        out += "<dt>" + html(term) + "</dt><dd>" + html(text) + "</dd>";
    }
    out += "</dl></header>\n";
    // The table alone does not open this section: scaling_table is shown only when a plot or a
    // sentence is set as well.
    if (p.scaling || p.scaling_sentence) {
        out += "<section id=\"scaling\"><h2>Time against size</h2>";
        if (p.scaling_sentence) {
            out += "<p class=\"sentence\">" + html(*p.scaling_sentence) + "</p>";
        }
        if (p.scaling) {
            out += svg(*p.scaling);
        }
        if (p.scaling_table) {
            out += render_table(*p.scaling_table);
        }
        out += "</section>\n";
    }
    if (p.verdicts) {
        out += "<section id=\"tests\"><h2>Tests</h2><p class=\"note\">Click a column's head to sort by it.</p>" +
               render_table(*p.verdicts) + "</section>\n";
    }
    if (!p.memory.empty()) {
        // The unit is only a label: values and limit must already be in MiB. The limit is not
        // shown without bars.
        out += "<section id=\"memory\"><h2>Memory per test</h2>" + svg_bars(p.memory, "MiB", p.memory_limit) + "</section>\n";
    }
    if (!p.failures.empty()) {
        out += "<section id=\"failures\"><h2>What failed</h2>";
        for (const failure& f : p.failures) {
            out += render_failure(f);
        }
        out += "</section>\n";
    }
    // The script stands after all the sections, so the tables and plots already exist in the
    // document when it runs.
    out += "<script>\n";
    out += report_page::file("report.js");
    out += "</script>\n</body></html>\n";
    return out;
}

}  // namespace html_report
