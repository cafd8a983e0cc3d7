/*
 * Serves the tools' questions about problems and programs by finding the package that owns a
 * target and forwarding to its hooks. Lookups go by name through lists gathered from the packages
 * on first use, while hooks take a program's position in its own package, so most functions here
 * first turn a target into a package and an index. The same target logic settles sizes and limits,
 * and the last functions turn verdicts, limits and raw bytes into text for reports.
 */
#include "toolkit/problems.hpp"

#include "toolkit/answers.hpp"

#include <algorithm>
#include <bit>
#include <stdexcept>

namespace problems {

void recipe_names_a_shape_the_room_does_not_have()
{
    throw std::logic_error("a room's test recipe names a shape its table of shapes does not have");
}


// packages() and room_folder() are generated from the room folders (cmake/suite.cmake).

namespace {

// The lists the tools walk, gathered from the packages once: the problems (with their
// programs' names filled in), every program, every agreement.
struct registry {
    std::vector<problem_info> problems;
    std::vector<program_info> programs;
    std::vector<agreement> agreements;
};

// Built on the first call and constant afterwards. The pointers that find() puts in a target point
// into these vectors, so they stay valid only because nothing is added or moved once the registry
// is built.
const registry& gathered()
{
    static const registry r = [] {
        registry out;
        for (const package* p : packages()) {
            // A copy, so that filling in the program names leaves the package's own description as
            // it was.
            problem_info info = p->problem;
            for (const program_info& program : p->programs) {
                info.programs.push_back(program.name);
                out.programs.push_back(program);
            }
            out.problems.push_back(std::move(info));
            out.agreements.insert(out.agreements.end(), p->agreements.begin(), p->agreements.end());
        }
        return out;
    }();
    return r;
}

// Matched by name and not by address, so a copied problem_info finds its package as well as the
// registry's own entry does.
const package& package_of(const problem_info& p)
{
    for (const package* q : packages()) {
        if (q->problem.name == p.name) {
            return *q;
        }
    }
    return *packages().front();   // every problem is one package's
}

// The position of a program in its package's list.
std::size_t index_in(const package& p, std::string_view program)
{
    for (std::size_t i = 0; i < p.programs.size(); ++i) {
        if (p.programs[i].name == program) {
            return i;
        }
    }
    return 0;
}

// A target without a program stands for the problem as a whole and is read as its first program,
// hence position 0.
std::size_t index_of(const target& t) { return t.program ? index_in(package_of(*t.problem), t.program->name) : 0; }

}  // namespace

const std::vector<problem_info>& problem_list() { return gathered().problems; }
const std::vector<program_info>& program_list() { return gathered().programs; }
const std::vector<agreement>& agreements() { return gathered().agreements; }

const problem_info& problem_of(const program_info& p)
{
    for (const problem_info& q : problem_list()) {
        if (std::find(q.programs.begin(), q.programs.end(), p.name) != q.programs.end()) {
            return q;
        }
    }
    return problem_list().front();   // every program is one problem's
}

// Programs are searched before problems, so a name that both carry means the program. A problem's
// name gives a target with a null program, which the other functions here must allow for.
std::optional<target> find(std::string_view name)
{
    for (const program_info& p : program_list()) {
        if (p.name == name) {
            return target{&problem_of(p), &p};
        }
    }
    for (const problem_info& q : problem_list()) {
        if (q.name == name) {
            return target{&q, nullptr};
        }
    }
    return std::nullopt;
}

const program_info& read_as(const target& t)
{
    // Going back through find() gives the registry's entry, not a temporary, so the returned
    // reference outlives the call.
    return t.program ? *t.program : *find(t.problem->programs.front())->program;
}

const std::vector<shape_info>& shapes(const problem_info& p) { return package_of(p).shapes; }

std::optional<std::size_t> shape_index(const problem_info& p, std::string_view name)
{
    const auto& list = shapes(p);
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (list[i].name == name) {
            return i;
        }
    }
    return std::nullopt;
}

dims largest(const target& t)
{
    dims d = t.problem->largest;
    // A program's own cap lowers the first dimension only, and 0 means it has none. With a
    // problem's largest of {1000, 50} and a program's of 200, the result is {200, 50}.
    if (t.program && t.program->largest > 0) {
        d.first = std::min(d.first, t.program->largest);
    }
    return d;
}

std::string generate(const target& t, support::rng& g, dims size, std::size_t shape)
{
    return package_of(*t.problem).hooks.generate(index_of(t), g, size, shape);
}

std::string generate(const target& t, std::uint64_t seed, dims size, std::size_t shape)
{
    // A fresh generator for each call, so the text doesn't depend on what was generated before it.
    support::rng g(seed);
    return generate(t, g, size, shape);
}

dims pick_size(const target& t, support::rng& g, dims limit)
{
    return package_of(*t.problem).hooks.pick_size(g, limit);
}

verdict judge(const program_info& p, std::string_view input)
{
    const package& owner = package_of(problem_of(p));
    // The index must be taken in the same package whose hook is called, since a position means
    // nothing in another package's list.
    return owner.hooks.judge(index_in(owner, p.name), input);
}

bool smaller(const target& t, std::size_t shape, std::string_view input, const candidate_visit& visit)
{
    return package_of(*t.problem).hooks.smaller(index_of(t), shape, input, visit);
}

const statement_info& statement(const problem_info& p) { return package_of(p).statement; }
const judging_info& judging(const problem_info& p) { return package_of(p).judging; }

std::vector<limit> limits_for(const target& t)
{
    std::vector<limit> out;
    for (const limit& l : statement(*t.problem).limits) {
        // Limits that name no program hold for every target. One that names a program is kept only
        // when the target is that program, so a problem as a whole gets the common limits alone.
        if (l.program.empty() || (t.program && l.program == t.program->name)) {
            out.push_back(l);
        }
    }
    return out;
}

dims full_size(const target& t)
{
    const dims full = statement(*t.problem).full, top = largest(t);
    // Each dimension is cut separately: a full size of {1000, 500} with a top of {200, 800} gives
    // {200, 500}.
    return {std::min(full.first, top.first), std::min(full.second, top.second)};
}

std::optional<std::string> into_statement(const target& t, std::string_view text)
{
    return package_of(*t.problem).hooks.into_statement(index_of(t), text);
}

std::optional<std::string> input_fault(const target& t, domain d, std::string_view text)
{
    const package_hooks& h = package_of(*t.problem).hooks;
    // The statement hook takes no program position; what is particular to the program reaches it
    // through the limits chosen for the target.
    return d == domain::program ? h.program_fault(index_of(t), text) : h.statement_fault(text, limits_for(t));
}

std::string generate(const target& t, std::uint64_t seed, dims size, std::size_t shape, domain d)
{
    std::string text = generate(t, seed, size, shape);
    if (d == domain::statement) {
        // The generated text is kept unchanged when the hook can't read it as an instance.
        text = into_statement(t, text).value_or(text);
    }
    return text;
}

bool smaller(const target& t, std::size_t shape, domain d, std::string_view input, const candidate_visit& visit)
{
    return package_of(*t.problem).hooks.smaller_in(index_of(t), shape, d, input, visit);
}

std::string generate_large(const target& t, std::uint64_t seed, domain d)
{
    support::rng g(seed);
    return package_of(*t.problem).hooks.large(index_of(t), g, full_size(t), d);
}

std::vector<std::string> enumerate(const target& t, dims limit, domain d, std::size_t most)
{
    return package_of(*t.problem).hooks.enumerate(index_of(t), limit, d, most);
}

std::optional<std::string> judged_fault(const verdict& v, std::string_view input, int status, std::string_view out)
{
    // The exit status is tested before the output in each case: a refused input needs exactly 1,
    // the others 0. Output is compared only for expected and check_moves.
    switch (v.kind) {
    case verdict_kind::refused:
        if (status != 1) {
            return "answered an input the judge refuses (" + v.text + ")";
        }
        return std::nullopt;
    case verdict_kind::expected:
        if (status != 0) {
            return "refused an instance the judge answers with \"" + shown(v.text) + "\"";
        }
        if (const auto differ = answers::difference(v.text, out, answers::mode::exact, {"the oracle", "the program"})) {
            return "the answer is not the oracle's, \"" + shown(v.text) + "\": " + *differ;
        }
        return std::nullopt;
    case verdict_kind::check_moves:
        if (status != 0) {
            // A check_moves verdict must carry a checker, as it is dereferenced here without a
            // test.
            return "refused a well-formed instance (answers judged by " + std::string(v.checker->name) + ")";
        }
        if (const auto why = v.checker->check(input, out)) {
            return "the " + std::string(v.checker->fault) + ": " + *why;
        }
        return std::nullopt;
    // With no answer to compare, a wrong exit status is the only fault that can be found.
    case verdict_kind::unjudged:
        if (status != 0) {
            return "refused a well-formed instance (not judged: " + v.text + ")";
        }
        return std::nullopt;
    }
    return std::nullopt;
}

// Common limits come first, then one group for each program, then the rules, which are added
// whichever program is asked for. Common limits A and B, limits C and D of program p and a rule R
// give "A; B; p: C, D; R".
std::string limits_text(const statement_limits& s, std::string_view program)
{
    std::string text;
    const auto add = [&](const limit& l, std::string_view separator) {
        text += (text.empty() ? "" : std::string(separator)) + limit_text(l);
    };
    for (const limit& l : s.limits) {
        if (l.program.empty()) {
            add(l, "; ");
        }
    }
    // The limits of one program, after the problem's, grouped by program.
    std::vector<std::string_view> narrowed;
    // Collects each program name once, in order of first appearance, so limits of one program that
    // are scattered in the list still print as one group.
    for (const limit& l : s.limits) {
        if (!l.program.empty() && (program.empty() || l.program == program) &&
            std::find(narrowed.begin(), narrowed.end(), l.program) == narrowed.end()) {
            narrowed.push_back(l.program);
        }
    }
    for (const std::string_view p : narrowed) {
        text += "; " + std::string(p) + ": ";
        bool first = true;
        for (const limit& l : s.limits) {
            if (l.program == p) {
                text += (first ? "" : ", ") + limit_text(l);
                first = false;
            }
        }
    }
    for (const std::string_view rule : s.rules) {
        text += "; " + std::string(rule);
    }
    return text;
}

// Bytes as a C string literal body, cut after `limit` bytes.
std::string shown(std::string_view text, std::size_t limit)
{
    std::string s;
    // The limit counts bytes of the input, not of the result, which can be longer because of the
    // escapes.
    for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
        // Where char is signed, a byte of 0x80 or more would be negative, and the shift below
        // would then index outside the hex table.
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            s += "\\n";
        } else if (c == '\\' || c == '"') {
            s += '\\';
            s += static_cast<char>(c);
        } else if (c >= 0x20 && c < 0x7f) {
            s += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            s += "\\x";
            // High half first: byte 0xe9 gives digits 14 and 9, so it is written \xe9.
            s += hex[c >> 4];
            s += hex[c & 15];
        }
    }
    // The full length is told only when something was cut: "abcde" with a limit of 3 becomes
    // "abc... (5 bytes)".
    if (text.size() > limit) {
        s += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return s;
}

}  // namespace problems
