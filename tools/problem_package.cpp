#include "problem_package.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <vector>

#include "testdata.hpp"
#include "tools/package_sources.hpp"
#include "toolkit/files.hpp"
#include "toolkit/recipe.hpp"

namespace problem_package {

namespace {

namespace fs = std::filesystem;
using testdata::failure;

// Who the problems are by, and the terms they are given under. The licence is one of the
// format's values (a software licence such as the suite's MIT is none of them): CC BY,
// the content licence closest to MIT, lets anyone use, change and pass on the problems
// with credit to their authors.
constexpr std::string_view authors = "The solver suite authors";
constexpr std::string_view source = "solver-suite";
constexpr std::string_view licence = "cc by";

// The room's wrong solutions (solutions/wrong/) whose folder is not wrong_answer: a
// planted fault that reads a program's output ("rangexor-c | this") is a filter, not a
// submission; one whose fault
// shows only outside the statement gets the package's data right and is left out; one
// that is also too slow on the full-size tests is a time_limit_exceeded submission that
// may answer wrongly too (the legacy folder's rule; for 2025-09 submissions.yaml says so),
// never a wrong_answer one, whose time would set the limit.
struct solution_rule {
    std::string_view file;        // "range_xor/solutions/wrong/rangexor_sum_int32.cpp"
    std::string_view folder;      // its submissions/ folder; empty: left out
    std::string_view permitted;   // the verdicts it may get, where its folder's default is not it
};
const solution_rule solution_rules[] = {
    {"range_xor/solutions/wrong/rangexor_sum_int32.cpp", "", ""},         // reads rangexor-c's output
    {"range_xor/solutions/wrong/rangexor_no_spare_cells.cpp", "", ""},    // spare cells are outside the statement
    {"range_xor/solutions/wrong/rangexor_stack_array.cpp", "run_time_error", ""},
    {"quadrant_split/solutions/wrong/quadsplit_counts_corners.cpp", "time_limit_exceeded", "AC, WA, TLE"},   // cubic
    {"window_sum/solutions/wrong/minwindow_wide_window.cpp", "time_limit_exceeded", "AC, WA, TLE"},
    {"min_subsets/solutions/wrong/min_subsets_from_one.cpp", "time_limit_exceeded", "AC, WA, TLE"},   // all 2^n subsets
    {"tube_sort/solutions/wrong/tube_two_wasted_moves.cpp", "", ""},      // reads tube-sort's output
    {"tube_sort/solutions/wrong/tube_wrong_last_target.cpp", "", ""},     // reads tube-sort's output
};

// The rule of a room's wrong solution (solutions/wrong/<file>).
solution_rule rule_of(std::string_view key)
{
    for (const solution_rule& r : solution_rules) {
        if (r.file == key) {
            return r;
        }
    }
    return {key, "wrong_answer", ""};
}

std::string_view embedded(std::string_view key)
{
    const auto& files = package_sources::files();
    const auto at = std::lower_bound(files.begin(), files.end(), key,
                                     [](const package_sources::file& f, std::string_view k) { return f.key < k; });
    if (at == files.end() || at->key != key) {
        throw failure{"this instance-gen was built without " + std::string(key)};
    }
    return at->text;
}

bool has_embedded(std::string_view key)
{
    for (const package_sources::file& f : package_sources::files()) {
        if (f.key == key) {
            return true;
        }
    }
    return false;
}

std::string read_file(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
        throw failure{"cannot read " + path.string()};
    }
    return text.str();
}

// ---- the statement's limits ----

// One limit of each quantity: where a program narrows a limit of the problem, both hold,
// and the statement shows the narrower bounds.
std::vector<problems::limit> merged(const std::vector<problems::limit>& limits)
{
    std::vector<problems::limit> out;
    for (const problems::limit& l : limits) {
        auto same = std::find_if(out.begin(), out.end(), [&](const problems::limit& o) { return o.name == l.name; });
        if (same == out.end()) {
            out.push_back(l);
            out.back().program = {};
            continue;
        }
        same->lower = std::max(same->lower, l.lower);
        same->upper = std::min(same->upper, l.upper);
        same->multiple_of = std::max(same->multiple_of, l.multiple_of);
        if (same->lower_is.empty()) {
            same->lower_is = l.lower_is;
        }
        if (same->upper_is.empty()) {
            same->upper_is = l.upper_is;
        }
    }
    return out;
}

// A bound in TeX math: powers of two (from 2^15) and of ten (from 10^6) in short form,
// 2^k - 1 as "< 2^k" where that is the upper bound.
std::string math_number(std::int64_t v)
{
    const std::uint64_t m = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
    const std::string sign = v < 0 ? "-" : "";
    if (m >= (std::uint64_t{1} << 15) && (m & (m - 1)) == 0) {
        int k = 0;
        for (std::uint64_t x = m; x > 1; x >>= 1) {
            ++k;
        }
        return sign + "2^{" + std::to_string(k) + "}";
    }
    std::uint64_t power = 1000000;
    for (int k = 6; k <= 18; ++k, power *= 10) {
        if (m == power) {
            return sign + "10^{" + std::to_string(k) + "}";
        }
    }
    return sign + std::to_string(m);
}

std::string math_name(std::string_view name)
{
    // Names of more than one letter (op) in upright italics; a_i, |s|, "x, y" as they are.
    const bool word = name.size() > 1 && std::all_of(name.begin(), name.end(), [](char c) {
                          return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
                      });
    return word ? "\\mathit{" + std::string(name) + "}" : std::string(name);
}

// A token of a symbol's list in TeX text.
std::string tex_token(std::string_view t)
{
    std::string out;
    for (const char c : t) {
        switch (c) {
        case '^': out += "\\^{}"; break;
        case '&': out += "\\&"; break;
        case '|': out += "\\textbar{}"; break;
        case '_': out += "\\_"; break;
        case '%': out += "\\%"; break;
        case '#': out += "\\#"; break;
        case '$': out += "\\$"; break;
        case '{': out += "\\{"; break;
        case '}': out += "\\}"; break;
        case '~': out += "\\textasciitilde{}"; break;
        case '\\': out += "\\textbackslash{}"; break;
        default: out += c;
        }
    }
    return out;
}

std::vector<std::string_view> symbols(std::string_view list)
{
    std::vector<std::string_view> out;
    while (!list.empty()) {
        const std::size_t space = list.find(' ');
        out.push_back(list.substr(0, space));
        list = space == std::string_view::npos ? std::string_view() : list.substr(space + 1);
    }
    return out;
}

// One limit as a statement line, in Markdown or in LaTeX (both with TeX math).
std::string limit_line(const problems::limit& l, bool tex)
{
    const auto math = [](const std::string& m) { return "$" + m + "$"; };
    if (!l.one_of.empty()) {
        std::string list;
        for (const std::string_view s : symbols(l.one_of)) {
            list += (list.empty() ? "" : ", ") + (tex ? "\\texttt{" + tex_token(s) + "}" : "`" + std::string(s) + "`");
        }
        return math(math_name(l.name)) + " is one of " + list + " (" + std::string(l.counts) + ")";
    }
    if (!l.characters.empty()) {
        // "the cells: `.` or `#` (free or marked)", a range as "`!` to `~`"
        const auto shown = [tex](char c) {
            return tex ? "\\texttt{" + tex_token(std::string(1, c)) + "}" : "`" + std::string(1, c) + "`";
        };
        std::string line = std::string(l.name) + ": ";
        const std::string_view c = l.characters;
        for (std::size_t i = 0; i < c.size(); ++i) {
            line += i ? " or " : "";
            if (i + 2 < c.size() && c[i + 1] == '-') {
                line += shown(c[i]) + " to " + shown(c[i + 2]);
                i += 2;
            } else {
                line += shown(c[i]);
            }
        }
        return line + (l.counts.empty() ? "" : " (" + std::string(l.counts) + ")");
    }
    std::string m = (l.lower_is.empty() ? math_number(l.lower) : std::string(l.lower_is)) + " \\le " + math_name(l.name);
    if (!l.upper_is.empty()) {
        m += " \\le " + std::string(l.upper_is);
    } else if (const auto above = static_cast<std::uint64_t>(l.upper) + 1;
               l.upper >= (std::int64_t{1} << 15) - 1 && (above & (above - 1)) == 0) {
        m += " < " + math_number(static_cast<std::int64_t>(above));
    } else {
        m += " \\le " + math_number(l.upper);
    }
    std::string line = math(m);
    if (l.multiple_of == 2) {
        line += ", even";
    } else if (l.multiple_of > 2) {
        line += ", a multiple of " + std::to_string(l.multiple_of);
    }
    return line + " (" + std::string(l.counts) + ")";
}

std::string limits_block(const std::vector<problems::limit>& limits, bool tex)
{
    std::string out = tex ? "\\begin{itemize}\n" : "";
    for (const problems::limit& l : merged(limits)) {
        out += (tex ? "\\item " : "- ") + limit_line(l, tex) + "\n";
    }
    return out + (tex ? "\\end{itemize}\n" : "");
}

// The room's statement with its limits in place of the line "@LIMITS@".
std::string statement(std::string_view text, const std::vector<problems::limit>& limits, bool tex)
{
    const std::string_view mark = "@LIMITS@\n";
    const std::size_t at = text.find(mark);
    if (at == std::string_view::npos) {
        throw failure{"the room's statement has no line @LIMITS@"};
    }
    return std::string(text.substr(0, at)) + limits_block(limits, tex) + std::string(text.substr(at + mark.size()));
}

// ---- the validator's source ----

std::string cxx_string(std::string_view s)
{
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string cxx_int(std::int64_t v)
{
    return v == INT64_MIN ? "(-9223372036854775807 - 1)" : std::to_string(v);
}

std::string validator_source(std::string_view room, std::string_view problem, const std::vector<problems::limit>& limits)
{
    std::string out(embedded(std::string(room) + "/validator"));
    // Each limit's fields set by name, so that the source does not depend on their order.
    out += "\n// The limits of " + std::string(problem) + "'s statement, as its package declares them.\n"
           "namespace {\n\nstd::vector<problems::limit> declared_limits()\n{\n"
           "    std::vector<problems::limit> limits;\n";
    for (const problems::limit& l : limits) {
        out += "    {\n        problems::limit l;\n";
        const auto text = [&](const char* field, std::string_view v) {
            if (!v.empty()) {
                out += "        l." + std::string(field) + " = " + cxx_string(v) + ";\n";
            }
        };
        text("name", l.name);
        out += "        l.lower = " + cxx_int(l.lower) + ";\n        l.upper = " + cxx_int(l.upper) + ";\n";
        text("counts", l.counts);
        text("lower_is", l.lower_is);
        text("upper_is", l.upper_is);
        if (l.multiple_of != 1) {
            out += "        l.multiple_of = " + cxx_int(l.multiple_of) + ";\n";
        }
        text("one_of", l.one_of);
        text("characters", l.characters);
        text("program", l.program);
        out += "        limits.push_back(l);\n    }\n";
    }
    out += "    return limits;\n}\n\nconst std::vector<problems::limit> statement_limits = declared_limits();\n\n}  // namespace\n\n"
           "// Exit 42 when standard input is a valid input, 43 (the reason on standard error) when not.\n"
           "int main() { return input_validator::run(" +
           std::string(embedded(std::string(room) + "/validator-call")) + ", statement_limits); }\n";
    return out;
}

// ---- inputs the validator must refuse ----

// A reason as one line of text: control bytes as \xHH, the rest (UTF-8) as it is.
std::string one_line(std::string_view why)
{
    std::string out;
    for (const char c : why) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) {
            const char* const hex = "0123456789abcdef";
            out += "\\x";
            out += hex[b >> 4];
            out += hex[b & 15];
        } else {
            out += c;
        }
    }
    return out;
}

struct bad_case {
    std::string name;
    std::string text;
};

std::vector<std::string> split_tokens(std::string_view line)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start <= line.size()) {
        const std::size_t space = std::min(line.find(' ', start), line.size());
        out.emplace_back(line.substr(start, space - start));
        start = space + 1;
    }
    return out;
}

// The text with token `token` of line `line` (both from 0) replaced.
std::string with_token(std::string_view text, std::size_t line, std::size_t token, const std::string& value)
{
    std::string out;
    std::size_t at = 0, number = 0;
    while (at < text.size()) {
        const std::size_t lf = std::min(text.find('\n', at), text.size());
        std::string_view l = text.substr(at, lf - at);
        if (number == line) {
            std::vector<std::string> t = split_tokens(l);
            t.at(token) = value;
            std::string joined;
            for (const std::string& s : t) {
                joined += (joined.empty() ? "" : " ") + s;
            }
            out += joined;
        } else {
            out += l;
        }
        if (lf < text.size()) {
            out += '\n';
        }
        at = lf + 1;
        ++number;
    }
    return out;
}

// The inputs of the package that the statement refuses: the room's examples that show a
// program's own edges, the layout faults of a valid input `base`, and every limit broken
// at the first token whose refusal names that limit. (The text rules of a package's files
// do not hold for these: some break them on purpose.)
std::vector<bad_case> invalid_inputs(const problems::target& program, std::string_view room, const std::string& base)
{
    using problems::domain;
    std::vector<bad_case> out;
    const auto refused = [&](const std::string& text) { return problems::input_fault(program, domain::statement, text); };
    for (const problems::example_input& e : problems::example_inputs()) {
        if (e.room == room && refused(std::string(e.text))) {
            std::string stem(e.stem);
            std::replace(stem.begin(), stem.end(), '.', '-');
            out.push_back({"example-" + stem, std::string(e.text)});
        }
    }
    const std::string first_line = base.substr(0, base.find('\n'));
    const std::string rest = base.substr(first_line.size());
    const std::string first_token = first_line.substr(0, first_line.find(' '));
    std::vector<bad_case> layout = {
        {"empty", ""},
        {"no-final-newline", base.substr(0, base.size() - 1)},
        {"crlf-line-ends", [&] {
             std::string s;
             for (const char c : base) {
                 s += c == '\n' ? std::string("\r\n") : std::string(1, c);
             }
             return s;
         }()},
        {"space-at-line-end", first_line + " " + rest},
        {"space-at-line-start", " " + base},
        {"tab-for-space", first_line.find(' ') == std::string::npos
                              ? first_line + "\t" + rest
                              : std::string(first_line).replace(first_line.find(' '), 1, "\t") + rest},
        {"blank-line-after", base + "\n"},
        {"extra-line-after", base + first_line + "\n"},
        {"leading-zero", "0" + base},
        {"plus-sign", "+" + base},
    };
    if (first_line.find(' ') != std::string::npos) {
        layout.push_back({"two-spaces", std::string(first_line).replace(first_line.find(' '), 1, "  ") + rest});
    }
    if (first_token == "0") {
        layout.push_back({"minus-zero", "-" + base});
    }
    for (bad_case& c : layout) {
        if (refused(c.text)) {
            out.push_back(std::move(c));
        }
    }
    // Each limit broken once, below and above, at the first token where the validator
    // refuses the value for that limit.
    std::vector<std::vector<std::string>> lines;
    for (std::size_t at = 0; at < base.size();) {
        const std::size_t lf = base.find('\n', at);
        lines.push_back(split_tokens(std::string_view(base).substr(at, lf - at)));
        at = lf + 1;
    }
    for (const problems::limit& l : merged(problems::limits_for(program))) {
        if (!l.characters.empty()) {
            // A word with its first character one the limit does not allow (the first
            // printable one, else a letter beyond ASCII).
            std::string bad = "\xc3\xa9";
            for (char c = '!'; c <= '~'; ++c) {
                if (!problems::allows(l.characters, static_cast<unsigned char>(c))) {
                    bad = std::string(1, c);
                    break;
                }
            }
            bool found = false;
            for (std::size_t line = 0; line < lines.size() && !found; ++line) {
                for (std::size_t token = 0; token < lines[line].size() && !found; ++token) {
                    const std::string text = with_token(base, line, token, bad + lines[line][token].substr(1));
                    const auto why = refused(text);
                    if (why && why->find("is not allowed (" + std::string(l.name)) != std::string::npos) {
                        out.push_back({"character-not-allowed", text});
                        found = true;
                    }
                }
            }
            continue;
        }
        std::vector<std::pair<std::string, std::string>> tries;   // name, value
        if (!l.one_of.empty()) {
            tries.push_back({"not-one-of", "?"});
        } else {
            // A bound that is another quantity is broken by its widest value too.
            if (l.lower > INT64_MIN) {
                tries.push_back({"below", std::to_string(l.lower - 1)});
            }
            if (l.upper < INT64_MAX) {
                tries.push_back({"above", std::to_string(l.upper + 1)});
            }
        }
        std::string slug;
        for (const char c : l.name) {
            if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
                slug += c;
            }
        }
        for (const auto& [what, value] : tries) {
            const std::string mark = std::string(l.name) + (l.one_of.empty() ? " = " + value : "");
            bool found = false;
            for (std::size_t line = 0; line < lines.size() && !found; ++line) {
                for (std::size_t token = 0; token < lines[line].size() && !found; ++token) {
                    const std::string text = with_token(base, line, token, value);
                    const auto why = refused(text);
                    if (why && why->find(mark) != std::string::npos) {
                        out.push_back({slug + "-" + what, text});
                        found = true;
                    }
                }
            }
        }
    }
    return out;
}

// ---- answers the output validator must accept and refuse ----

struct output_case {
    std::string name;
    std::string out;
};

// Move lists of tube-sort on `input` from its answer `answer`: valid ones and wrong ones.
std::pair<std::vector<output_case>, std::vector<output_case>> tube_outputs(const std::string& input,
                                                                           const std::string& answer)
{
    std::istringstream in(answer);
    std::int64_t k = 0;
    in >> k;
    std::vector<std::pair<std::int64_t, std::int64_t>> moves;
    for (std::int64_t a = 0, b = 0; in >> a >> b;) {
        moves.push_back({a, b});
    }
    std::istringstream puzzle(input);
    std::int64_t n = 0;
    puzzle >> n;
    const auto render = [](std::int64_t count, const std::vector<std::pair<std::int64_t, std::int64_t>>& m) {
        std::string s = std::to_string(count) + "\n";
        for (const auto& [a, b] : m) {
            s += std::to_string(a) + " " + std::to_string(b) + "\n";
        }
        return s;
    };
    std::vector<output_case> valid, invalid;
    valid.push_back({"judge-answer", answer});
    valid.push_back({"blank-lines", "\n" + render(k, moves) + "\n"});
    if (!moves.empty()) {
        auto longer = moves;
        const auto [a, b] = moves.front();
        longer.insert(longer.begin() + 1, {{b, a}, {a, b}});
        valid.push_back({"two-wasted-moves", render(k + 2, longer)});
        auto shorter = moves;
        shorter.pop_back();
        invalid.push_back({"last-move-left-out", render(k - 1, shorter)});
        invalid.push_back({"count-too-high", render(k + 1, moves)});
        auto bad = moves;
        bad.front() = {n + 2, 1};
        invalid.push_back({"tube-out-of-range", render(k, bad)});
        bad.front() = {a, a};
        invalid.push_back({"move-onto-itself", render(k, bad)});
    }
    invalid.push_back({"empty", ""});
    invalid.push_back({"not-a-number", "moves\n"});
    return {valid, invalid};
}

// ---- problem.yaml ----

std::string yaml(const problems::package& p, const options& o, bool custom_output)
{
    const bool legacy = o.version == format::legacy;
    std::string y = "# " + std::string(p.problem.name) + " of the solver suite: " + std::string(p.problem.solves) + ".\n";
    if (!legacy) {
        y += "problem_format_version: 2025-09\n";
    }
    y += "name: " + std::string(p.contest.title) + "\n";
    y += "uuid: " + std::string(p.contest.uuid) + "\n";
    if (legacy) {
        y += "author: " + std::string(authors) + "\n";
    } else {
        y += "credits:\n  authors: " + std::string(authors) + "\n";
    }
    y += "source: " + std::string(source) + "\n";
    y += "# CC BY: anyone may use, change and pass on the problem, crediting its authors (the\n"
         "# suite's code is under MIT, which is no licence value of the format).\n";
    y += "license: " + std::string(licence) + "\n";
    y += "rights_owner: " + std::string(authors) + "\n";
    if (legacy && custom_output) {
        y += "validation: custom\n";
    }
    y += "# The time limit: twice the slowest accepted submission; a slow one takes 1.5 times it.\n";
    y += "limits:\n";
    if (legacy) {
        // As 2025-09's defaults and the suite's own judge have it: twice the slowest
        // accepted submission, and a slow one at 1.5 times the limit at least.
        y += "  time_multiplier: 2\n  time_safety_margin: 1.5\n";
    } else {
        y += "  time_multipliers:\n    ac_to_time_limit: 2.0\n    time_limit_to_tle: 1.5\n";
        if (o.time_limit) {
            y += "  time_limit: " + *o.time_limit + "\n";
        }
    }
    // The memory limit the package declares, which the suite's judge holds candidates to.
    if (p.judging.memory_mib > 0) {
        y += "  memory: " + std::to_string(p.judging.memory_mib) + "\n";
    }
    return y;
}

// ---- writing ----

// The files of the package beside its data, by path, written in order.
using file_map = std::map<std::string, std::string>;

void write_files(const fs::path& dir, const file_map& files)
{
    try {
        for (const auto& [path, text] : files) {
            fs::create_directories((dir / path).parent_path());
            support::staged_files f;
            f.add((dir / path).string(), text);
            f.commit();
        }
    } catch (const support::write_error& e) {
        throw failure{e.what()};
    } catch (const fs::filesystem_error& e) {
        throw failure{e.what()};
    }
}

// The data's file names and texts, in order: "sample/01-rangexor.in" and so on.
std::map<std::string, std::string> read_data(const fs::path& data)
{
    std::map<std::string, std::string> out;
    for (const char* folder : {"sample", "secret"}) {
        for (const auto& e : fs::directory_iterator(data / folder)) {
            out[std::string(folder) + "/" + e.path().filename().string()] = read_file(e.path());
        }
    }
    return out;
}

const problems::package& package_of(const problems::problem_info& p)
{
    for (const problems::package* q : problems::packages()) {
        if (q->problem.name == p.name) {
            return *q;
        }
    }
    throw failure{"no package of " + std::string(p.name)};
}

std::string numbered(std::size_t k)
{
    return (k < 10 ? "0" : "") + std::to_string(k);
}

}  // namespace

std::string write(const std::string& dir, const problems::target& t, const options& o)
{
    const problems::package& pkg = package_of(*t.problem);
    const std::string room(problems::room_folder(pkg));
    const problems::target program = problems::judged_program(problems::target{t.problem, nullptr});
    const std::string problem(pkg.problem.name);
    const bool legacy = o.version == format::legacy;
    const fs::path root(dir);

    const std::string tex_key = room + "/statement.tex";
    if (legacy && !has_embedded(tex_key)) {
        throw failure{"this instance-gen was built without pandoc, so it has no LaTeX statement: "
                      "use --format 2025-09"};
    }
    std::error_code ec;
    if (fs::exists(root, ec) && !(fs::is_directory(root, ec) && fs::is_empty(root, ec))) {
        throw failure{dir + " is not an empty folder: a package is written into a new one"};
    }
    fs::create_directories(root, ec);
    if (ec) {
        throw failure{"cannot make " + dir + ": " + ec.message()};
    }
    const std::vector<problems::limit> limits = problems::limits_for(program);

    // The data: the test set, then every input held to the package's own validator.
    testdata::write((root / "data").string(), program, problems::domain::statement, testdata::list::none);
    const std::map<std::string, std::string> data = read_data(root / "data");
    // The invalid inputs' model: the smallest secret input of more than one line (of one
    // line where every input is one).
    std::string base;
    std::size_t base_lines = 0;
    for (const auto& [name, text] : data) {
        if (name.size() < 3 || name.substr(name.size() - 3) != ".in") {
            continue;
        }
        if (const auto why = problems::input_fault(program, problems::domain::statement, text)) {
            throw failure{"data/" + name + " is not an input of the statement: " + *why};
        }
        const std::size_t lines = std::min<std::size_t>(std::count(text.begin(), text.end(), '\n'), 2);
        if (name.rfind("secret/", 0) == 0 && !text.empty() &&
            (lines > base_lines || (lines == base_lines && text.size() < base.size()))) {
            base = text;
            base_lines = lines;
        }
    }
    if (base.empty()) {
        throw failure{"the test set of " + problem + " has no secret input"};
    }

    file_map files;
    const bool custom_output = program.program->checker != nullptr;
    files["problem.yaml"] = yaml(pkg, o, custom_output);
    if (legacy) {
        files["problem_statement/problem.en.tex"] =
            "\\problemname{" + std::string(pkg.contest.title) + "}\n\n" + statement(embedded(tex_key), limits, true);
    } else {
        files["statement/problem.en.md"] = statement(embedded(room + "/statement.md"), limits, false);
    }

    // Inputs the validator must refuse, each checked to be refused.
    std::size_t k = 0;
    for (const bad_case& c : invalid_inputs(program, room, base)) {
        const auto why = problems::input_fault(program, problems::domain::statement, c.text);
        if (!why) {
            throw failure{"invalid input " + c.name + " passes the statement's validator"};
        }
        const std::string stem = "data/invalid_input/" + numbered(++k) + "-" + c.name;
        files[stem + ".in"] = c.text;
        files[stem + ".desc"] = "refused: " + one_line(*why) + "\n";
    }

    files["input_validators/" + problem + "/validator.cpp"] = validator_source(room, problem, limits);

    // The output validator, with answers it must accept and refuse, each checked.
    if (custom_output) {
        const std::string checker(embedded(room + "/output_validator"));
        files[legacy ? "output_validators/" + problem + "/validator.cpp" : "output_validator/validator.cpp"] = checker;
        std::size_t v = 0, w = 0;
        for (const auto& [name, text] : data) {
            if (name.rfind("secret/", 0) != 0 || name.size() < 3 || name.substr(name.size() - 3) != ".in" ||
                text.size() > 400 || std::count(text.begin(), text.end(), '\n') < 3) {
                continue;
            }
            const std::string stem = name.substr(7, name.size() - 10);
            const std::string answer = data.at(name.substr(0, name.size() - 3) + ".ans");
            const auto [valid, invalid] = tube_outputs(text, answer);
            for (const auto& [kind, list, count] :
                 {std::tuple{"valid_output", &valid, &v}, std::tuple{"invalid_output", &invalid, &w}}) {
                for (const output_case& c : *list) {
                    const bool accepted = !program.program->checker->check(text, c.out);
                    if (accepted != (list == &valid)) {
                        throw failure{std::string(kind) + " " + c.name + " of " + stem + " is " +
                                      (accepted ? "accepted" : "refused") + " by the checker"};
                    }
                    const std::string out_stem = "data/" + std::string(kind) + "/" + numbered(++*count) + "-" + stem + "-" + c.name;
                    files[out_stem + ".in"] = text;
                    files[out_stem + ".ans"] = answer;
                    files[out_stem + ".out"] = c.out;
                }
            }
            if (v >= 6) {
                break;
            }
        }
    }

    // The output visualizer, where the room has one: the answer drawn into teamimage.svg.
    if (has_embedded(room + "/output_visualizer")) {
        files["output_visualizer/visualizer.cpp"] = std::string(embedded(room + "/output_visualizer"));
    }

    // Submissions: the suite's program, the solutions the package declares (accepted, and
    // those that must time out; each one file of the standard library alone, named by its
    // program without the prefix of its kind) and the room's wrong ones.
    files["submissions/accepted/" + std::string(program.name()) + ".cpp"] =
        std::string(embedded("program/" + std::string(program.name())));
    const auto declared = [&](const std::vector<problems::judge_solution>& list, const std::string& folder,
                              std::string_view prefix) {
        for (const problems::judge_solution& j : list) {
            std::string_view stem = j.name;
            if (stem.substr(0, prefix.size()) == prefix) {
                stem.remove_prefix(prefix.size());
            }
            const std::string path = "submissions/" + folder + "/" + std::string(stem) + ".cpp";
            if (files.count(path)) {
                throw failure{"two submissions would be " + path};
            }
            files[path] = std::string(embedded("program/" + std::string(j.name)));
        }
    };
    declared(pkg.judging.accepted, "accepted", "accepted-");
    declared(pkg.judging.time_out, "time_limit_exceeded", "slow-");
    const std::string prefix = room + "/solutions/wrong/";
    std::string expectations;   // submissions.yaml
    for (const package_sources::file& f : package_sources::files()) {
        if (f.key.substr(0, prefix.size()) != prefix) {
            continue;
        }
        const solution_rule r = rule_of(f.key);
        if (r.folder.empty()) {
            continue;
        }
        const std::string path = std::string(r.folder) + "/" + std::string(f.key.substr(prefix.size()));
        files["submissions/" + path] = std::string(f.text);
        if (!legacy && !r.permitted.empty()) {
            expectations += path + ":\n  permitted: [" + std::string(r.permitted) + "]\n  required: [TLE]\n";
        }
    }
    if (!expectations.empty()) {
        files["submissions/submissions.yaml"] =
            "# Submissions whose verdicts their folder's defaults do not give: too slow on the\n"
            "# full-size tests, and wrong on some of the others.\n" + expectations;
    }

    // How the data was made.
    std::string gen = "# How the data of " + problem + " was made\n\n"
                      "Every secret test is one command of the solver suite's `instance-gen`, which writes the\n"
                      "same bytes on every machine; the samples are the examples of the suite's " + room + "/\n"
                      "folder. Each `.ans` is the output of `" + std::string(program.name()) + "`; the whole set is\n"
                      "written by `instance-gen --testdata DIR " + problem + "`, and this package by\n"
                      "`instance-gen --package DIR " + problem + (legacy ? "" : " --format 2025-09") + "`.\n\n"
                      "| test | made by |\n|---|---|\n";
    for (const auto& [name, text] : data) {
        if (name.size() < 5 || name.substr(name.size() - 5) != ".desc") {
            continue;
        }
        const std::string test = name.substr(0, name.size() - 5);
        const std::size_t made = text.find("made by: ");
        // The command, up to what the .desc says after it; a sample's origin.
        std::string how = made == std::string::npos
                              ? text.substr(0, text.find(':'))
                              : "`" + text.substr(made + 9, text.find_first_of(";\n", made + 9) - made - 9) + "`";
        gen += "| " + test + " | " + how + " |\n";
    }
    gen += "\nThe inputs of `data/invalid_input` are made by `instance-gen --package` from\n"
           "the smallest secret input and the room's examples: each breaks one rule of the statement's\n"
           "layout or one of its limits, as its `.desc` says.\n";
    files["generators/README.md"] = gen;

    write_files(root, files);
    std::size_t submissions = 0;
    for (const auto& [path, text] : files) {
        submissions += path.rfind("submissions/", 0) == 0 && path.find('/', 12) != std::string::npos;
    }
    const auto count = [](std::size_t n, const std::string& what) {
        return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
    };
    return problem + ": the " + std::string(legacy ? "legacy" : "2025-09") + " package in " + dir + ": " +
           count(data.size() / 3, "test") + ", " + count(k, "invalid input") + ", " + count(submissions, "submission");
}

}  // namespace problem_package
