#include "toolkit/recipe.hpp"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

namespace problems {

namespace {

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

bool listed(std::string_view list, std::string_view name)
{
    return list.find(" " + std::string(name) + " ") != std::string_view::npos;
}

// The room folder of a problem, as the registry knows it.
std::string_view room_of(const problem_info& p)
{
    for (const package* q : packages()) {
        if (q->problem.name == p.name) {
            return room_folder(*q);
        }
    }
    return {};
}

}  // namespace

bool example_input::runs_on(std::string_view program) const
{
    return listed(programs, program) && !listed(refused, "*") && !listed(refused, program);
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

std::vector<std::string> recipe_faults(const package& p)
{
    std::vector<std::string> faults;
    const auto program = [&](std::string_view name) {
        return std::any_of(p.programs.begin(), p.programs.end(), [&](const program_info& q) { return q.name == name; });
    };
    const auto shape = [&](std::string_view name) {
        return std::any_of(p.shapes.begin(), p.shapes.end(), [&](const shape_info& s) { return s.name == name; });
    };
    const test_recipe& r = p.recipe;
    const std::string whose = std::string(p.problem.name) + "'s test recipe names ";
    if (!program(r.program)) {
        faults.push_back(whose + "the program '" + std::string(r.program) + "', which is not the problem's");
    }
    for (const auto* cases : {&r.small, &r.extremes}) {
        for (const recipe_case& c : *cases) {
            if (!shape(c.shape)) {
                faults.push_back(whose + "the shape '" + std::string(c.shape) + "', which the problem does not have");
            }
        }
    }
    for (const size_for& f : r.full_for) {
        if (!program(f.name) && !shape(f.name)) {
            faults.push_back(whose + "'" + std::string(f.name) + "' for a full size: no program or shape of the problem");
        }
    }
    const std::string_view room = room_folder(p);
    for (const example_for& x : r.samples_not_for) {
        if (!program(x.program)) {
            faults.push_back(whose + "the program '" + std::string(x.program) + "', which is not the problem's");
        }
        if (std::none_of(example_inputs().begin(), example_inputs().end(),
                         [&](const example_input& e) { return e.room == room && e.stem == x.example; })) {
            faults.push_back(whose + "the example '" + std::string(x.example) + "', which the room does not have");
        }
    }
    return faults;
}

target judged_program(const target& t)
{
    if (t.program) {
        return t;
    }
    const auto judged = find(recipe(*t.problem).program);
    if (!judged || !judged->program || judged->problem->name != t.problem->name) {
        // recipe_faults reports it, and the registry's test holds every recipe to it.
        throw std::logic_error(std::string(t.problem->name) + "'s test recipe is judged by '" +
                               std::string(recipe(*t.problem).program) + "', which is not a program of the problem");
    }
    return *judged;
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
    const std::string_view room = room_of(p);
    for (const example_input& e : example_inputs()) {
        const bool excluded = std::any_of(r.samples_not_for.begin(), r.samples_not_for.end(), [&](const example_for& x) {
            return x.program == program.name() && x.example == e.stem;
        });
        if (e.room != room || !e.runs_on(program.name()) || excluded) {
            continue;
        }
        test_spec t;
        t.example = &e;
        std::string name(e.stem);
        std::replace(name.begin(), name.end(), '.', '-');
        t.name = "sample/" + two_digits(++k) + "-" + name;
        t.group = test_group::sample;
        tests.push_back(std::move(t));
    }

    const dims top = largest(program);
    dims full = capped(r.full, top);
    for (const size_for& f : r.full_for) {
        if (f.name == program.name()) {
            full = capped(f.size, top);
        }
    }
    k = 0;
    auto add = [&](std::string_view shape, dims size, test_group group) {
        test_spec t;
        t.group = group;
        const auto index = shape_index(p, shape);
        if (!index) {
            // recipe_faults reports it, and the registry's test holds every recipe to it.
            throw std::logic_error(std::string(p.name) + "'s test recipe names the shape '" + std::string(shape) +
                                   "', which the problem does not have");
        }
        t.shape = *index;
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
        for (const size_for& f : r.full_for) {
            if (f.name == s.name) {
                size = capped(f.size, full);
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
    static const char* const groups[] = {"sample", "small edge case", "full size", "full size, extreme dimensions"};
    const shape_info& s = shapes(*program.problem)[test.shape];
    return std::string(groups[static_cast<int>(test.group)]) + "; shape " + std::string(s.name) + " (" +
           std::string(s.what) + "); size " + size_text(*program.problem, test.size) + "; seed " +
           std::to_string(test.seed) + "; made by: " + generator_command(program, test);
}

}  // namespace problems
