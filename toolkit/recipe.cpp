/*
 * Expands a problem's recipe into the ordered list of tests for one program, then turns a single
 * test into its input text, its command line or its description. test_set settles which examples
 * apply and fixes the seed, capped size and shape index of each generated case. The later
 * functions work from those stored values, so a test must be passed on with the target it was
 * built for. A non-null example pointer is what marks a sample test.
 */
#include "toolkit/recipe.hpp"

#include <algorithm>
#include <cstdio>

namespace problems {

namespace {

// Numbers from 100 up simply print wider; 24 bytes hold the longest 64-bit value and its
// terminator.
std::string two_digits(std::size_t k)
{
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02zu", k);
    return buffer;
}

// A size in a file name: "200000" or "200000x200000".
std::string size_name(const problem_info& p, dims d)
{
    return std::to_string(d.first) + (p.two_sizes ? "x" + std::to_string(d.second) : "");
}

dims capped(dims d, dims top) { return {std::min(d.first, top.first), std::min(d.second, top.second)}; }

// The list needs a space at both ends: searching with the spaces included keeps "rangexor" from
// matching inside " rangexor-c ".
bool listed(std::string_view list, std::string_view name)
{
    return list.find(" " + std::string(name) + " ") != std::string_view::npos;
}

// The room folder of a problem: its name with underscores.
std::string room_of(const problem_info& p)
{
    std::string room(p.name);
    std::replace(room.begin(), room.end(), '-', '_');
    return room;
}

}  // namespace

bool example_input::runs_on(std::string_view program) const
{
    // For the stem "rangexor.planes" the family is "rangexor": the programs "rangexor" and
    // "rangexor-c" match it, while "rangexor2" would need an entry in `own`.
    const std::string_view family = stem.substr(0, stem.find('.'));
    const bool runs = program == family || (program.size() > family.size() && program.substr(0, family.size()) == family &&
                                            program[family.size()] == '-') ||
                      listed(own, program);
    // A refusal wins over both the family match and `own`.
    return runs && !listed(refused, "*") && !listed(refused, program);
}

const test_recipe& recipe(const problem_info& p)
{
    for (const package* q : packages()) {
        if (q->problem.name == p.name) {
            return q->recipe;
        }
    }
    return packages().front()->recipe;   // every problem is one package's
}

// The recipe's program must be a name that find knows.
target judged_program(const target& t)
{
    return t.program ? t : *find(recipe(*t.problem).program);
}

std::string size_text(const problem_info& p, dims d)
{
    return std::to_string(d.first) + (p.two_sizes ? "," + std::to_string(d.second) : "");
}

std::vector<test_spec> test_set(const target& program)
{
    const problem_info& p = *program.problem;
    const test_recipe& r = recipe(p);
    std::vector<test_spec> tests;

    std::size_t k = 0;
    const std::string room = room_of(p);
    for (const example_input& e : example_inputs()) {
        // The pairs are (program, stem), so an example can be dropped for one program and kept for
        // the others.
        const auto excluded = std::find(r.samples_not_for.begin(), r.samples_not_for.end(),
                                        std::pair<std::string_view, std::string_view>{program.name(), e.stem});
        if (e.room != room || !e.runs_on(program.name()) || excluded != r.samples_not_for.end()) {
            continue;
        }
        test_spec t;
        t.example = &e;
        std::string name(e.stem);
        std::replace(name.begin(), name.end(), '.', '-');
        // The counter moves only for kept examples, so sample numbers have no gaps.
        t.name = "sample/" + two_digits(++k) + "-" + name;
        t.group = test_group::sample;
        tests.push_back(std::move(t));
    }

    const dims top = largest(program);
    dims full = capped(r.full, top);
    // An entry named after this program replaces the general full size, still held to the
    // program's largest; the last match wins.
    for (const auto& [name, d] : r.full_for) {
        if (name == program.name()) {
            full = capped(d, top);
        }
    }
    // Generated tests count from 1 again, and the number doubles as the seed: inserting or
    // removing a case changes the seeds, and so the instances, of those after it.
    k = 0;
    auto add = [&](std::string_view shape, dims size, test_group group) {
        test_spec t;
        t.group = group;
        t.shape = shape_index(p, shape).value_or(0);
        t.size = capped(size, top);
        t.seed = ++k;
        t.name = "secret/" + two_digits(k) + "-" + std::string(shape) + "-" + size_name(p, t.size);
        tests.push_back(std::move(t));
    };
    for (const recipe_case& c : r.small) {
        add(c.shape, c.size, test_group::small);
    }
    for (const shape_info& s : shapes(p)) {
        dims size = full;
        // The same list is searched again by shape name, and here an entry can only lower the
        // size: with full at 200000, 5000 gives 5000 but 300000 stays 200000.
        for (const auto& [name, d] : r.full_for) {
            if (name == s.name) {
                size = capped(d, full);
            }
        }
        add(s.name, size, test_group::full);
    }
    for (const recipe_case& c : r.extremes) {
        add(c.shape, c.size, test_group::extreme);
    }
    return tests;
}

std::string test_input(const target& program, const test_spec& test)
{
    if (test.example) {
        return std::string(test.example->text);
    }
    return generate(program, test.seed, test.size, test.shape);
}

std::string generator_command(const target& program, const test_spec& test)
{
    return "instance-gen " + std::string(program.name()) + " --seed " + std::to_string(test.seed) + " --size " +
           size_text(*program.problem, test.size) + " --shape " + std::string(shapes(*program.problem)[test.shape].name);
}

std::string describe(const target& program, const test_spec& test)
{
    if (test.example) {
        return "example " + std::string(test.example->stem) + " of the room's examples/" +
               (test.example->desc.empty() ? std::string() : ": " + std::string(test.example->desc));
    }
    // Indexed by the value of test_group, so the order must follow the enum.
    static const char* const groups[] = {"sample", "small edge case", "full size", "full size, extreme dimensions"};
    const shape_info& s = shapes(*program.problem)[test.shape];
    return std::string(groups[static_cast<int>(test.group)]) + "; shape " + std::string(s.name) + " (" +
           std::string(s.what) + "); size " + size_text(*program.problem, test.size) + "; seed " +
           std::to_string(test.seed) + "; made by: " + generator_command(program, test);
}

}  // namespace problems
